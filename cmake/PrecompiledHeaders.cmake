# The standard and third-party headers nearly every file includes, parsed once per target instead of
# once per file, for CI's builds from scratch. Off by default: a header a file forgets to include would
# go unnoticed where it is always there.
option(FW_PCH "Precompile the standard and third-party headers most files include" OFF)
set(FW_PCH_HEADERS <algorithm> <cmath> <cstdint> <functional> <memory> <string> <string_view> <vector>
  <glm/glm.hpp> <glm/gtc/quaternion.hpp> <fmt/format.h> <nlohmann/json.hpp>)
