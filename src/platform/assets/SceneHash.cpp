#include "platform/assets/SceneHash.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "platform/assets/AssetWriter.h"
#include "platform/math/Hash.h"

namespace fw {
namespace {

// Numbers as integer counts of Precision: no -0, no digits that differ only in printing. What has no
// such count (infinities, NaN) keeps a name of its own.
void Round(Json& value) {
    if (value.is_number_float()) {
        const double v = value.get<double>();
        if (std::isnan(v)) value = "nan";
        else if (std::isinf(v)) value = v > 0 ? "inf" : "-inf";
        else if (std::abs(v / SceneHash::Precision) >= double(std::numeric_limits<int64_t>::max())) value = v > 0 ? "huge" : "-huge";
        else value = int64_t(std::llround(v / SceneHash::Precision));
    } else if (value.is_structured()) {
        for (Json& element : value) Round(element);
    }
}

}  // namespace

uint64_t SceneHash::Of(const Scene& scene) {
    Json state = SaveScene(scene);
    Round(state);
    return Fnv1a(state.dump());
}

std::string SceneHash::Text(uint64_t hash) { return fmt::format("{:016x}", hash); }

}  // namespace fw
