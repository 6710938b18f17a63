/*
 * Checks a file or a text by running it through the scene builder or the asset loaders in a local
 * AssetLoadSession, then returning the problems that session gathered. Both entry points settle on
 * a root and a key, obtain a parsed document and hand them to Validate, which picks the loader by
 * kind. A document that cannot be read or parsed ends the check early with the problems found so
 * far.
 */
#include "platform/assets/AssetValidation.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/AssetLoading.h"
#include "platform/assets/JsonFile.h"

namespace fw {
namespace {

// Only the first folder of the key counts: "scenes/caves/a.json" is a scene, "old/scenes/a.json"
// has no kind. Without a '/' the whole key is compared.
std::string KindFromFolder(const std::string& key) {
    const std::string folder = key.substr(0, key.find('/'));
    if (folder == "scenes") return "scene";
    if (folder == "templates") return "template";
    if (folder == "data") return "data";
    return "";
}

AssetProblems Validate(AssetLoadSession& session, const Json& document, const AssetPath& path) {
    // The folder's kind is a fallback. A string "kind" replaces it even when unknown, so "kind":
    // "level" in scenes/ is reported; a "kind" that is not a string is ignored here.
    std::string kind = KindFromFolder(path.key);
    if (document.is_object())
        if (auto it = document.find("kind"); it != document.end() && it->is_string()) kind = it->get<std::string>();
    if (kind == "scene") BuildScene(session, document, path.key);
    else if (kind == "template") session.LoadTemplate(path, &document);
    else if (kind == "data") session.LoadDataAsset(path, &document);
    else session.Problem(path.key, document.is_object() && document.contains("kind") ? "/kind" : "",
                         "cannot tell what this file is: give \"kind\": \"scene\", \"template\" or \"data\"");
    return session.problems();
}

// The asset folder a file belongs to: above its scenes/, templates/ or data/ folder.
std::filesystem::path RootOf(const std::filesystem::path& file) {
    // The nearest matching folder wins: "/g/data/scenes/a.json" gives "/g/data". A filesystem root
    // is its own parent, so the comparison with parent_path is what ends the loop there.
    for (std::filesystem::path dir = file.parent_path(); dir.has_parent_path() && dir != dir.parent_path(); dir = dir.parent_path()) {
        const std::string name = dir.filename().string();
        if (name == "scenes" || name == "templates" || name == "data") return dir.parent_path();
    }
    const std::filesystem::path assets = std::filesystem::weakly_canonical(AssetDatabase::Root());
    const std::filesystem::path inside = file.lexically_relative(assets);
    // lexically_relative gives an empty path when the two have different roots, such as two
    // drives, so that is tested before begin() is dereferenced.
    if (!inside.empty() && *inside.begin() != "..") return assets;
    return file.parent_path();
}

}  // namespace

AssetProblems ValidateAssetFile(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::weakly_canonical(std::filesystem::absolute(file, error), error);
    if (error) return {{file.generic_string(), "", "cannot resolve the path: " + error.message()}};
    // RootOf and lexically_relative compare paths as text, so the file must be canonical by now.
    const std::filesystem::path root = RootOf(absolute);
    const AssetPath path{absolute.lexically_relative(root).generic_string(), absolute};
    AssetLoadSession session(root, false);
    const Json* document = session.Document(path);
    if (!document) return session.problems();
    return Validate(session, *document, path);
}

AssetProblems ValidateAssetText(std::string_view text, const std::string& file, const std::filesystem::path& root) {
    AssetLoadSession session(root, false);
    // Parse problems go straight into the session's list, so both returns below read from the same
    // place.
    std::optional<Json> document = ParseAssetJson(text, file, session.problems());
    if (!document) return session.problems();
    // `file` is used as the key just as given, so the folder fallback needs the form
    // "scenes/a.json".
    return Validate(session, *document, {file, root / file});
}

}  // namespace fw
