/*
 * Turns a written path into a cache key and a full path by canonicalising both the root and the
 * joined path, then comparing them part by part. Each refusal sets `why` and returns nothing;
 * success leaves `why` untouched.
 */
#include "platform/assets/AssetPath.h"

namespace fw {

std::optional<AssetPath> ResolveAssetPath(const std::filesystem::path& root, std::string_view written, std::string& why) {
    namespace fs = std::filesystem;
    if (written.empty()) {
        why = "the path is empty";
        return std::nullopt;
    }
    if (written.find('\0') != std::string_view::npos) {
        why = "the path contains a NUL character";
        return std::nullopt;
    }
    const fs::path relative(written);
    // On Windows "C:x" has a root name and "/x" a root directory without being absolute, and
    // joining either to `base` would discard some or all of it.
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory() || written.front() == '\\') {
        why = "absolute paths are not allowed; give a path inside the asset folder";
        return std::nullopt;
    }
    // Symbolic links are followed by weakly_canonical, so a link that points out of the folder fails
    // the prefix test just like "..".
    std::error_code error;
    const fs::path base = fs::weakly_canonical(root, error);
    if (error) {
        why = "the asset folder cannot be read: " + error.message();
        return std::nullopt;
    }
    // The file need not exist: the existing part is resolved and the rest only normalised.
    const fs::path full = fs::weakly_canonical(base / relative, error);
    if (error) {
        why = "the path cannot be resolved: " + error.message();
        return std::nullopt;
    }
    // With base "/g/assets", a full path of "/g/assets2/x" gives "../assets2/x" and is refused,
    // where comparing the strings' beginnings would let it pass.
    const fs::path inside = full.lexically_relative(base);
    if (inside.empty() || inside == "." || *inside.begin() == "..") {
        why = "the path leaves the asset folder";
        return std::nullopt;
    }
    return AssetPath{inside.generic_string(), full};
}

}  // namespace fw
