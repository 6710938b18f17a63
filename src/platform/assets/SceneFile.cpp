#include "platform/assets/SceneFile.h"

#include <algorithm>
#include <cctype>

#include <fmt/core.h>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/AssetLoading.h"
#include "platform/assets/JsonFile.h"
#include "platform/object/Layers.h"

namespace fw {
namespace {

// Layer names: {"8": "Enemy", ...}.
void ReadLayerNames(AssetLoadSession& session, const Json& value, const std::string& file, const std::string& pointer,
                    BuiltScene& built, LayerTable& layers) {
    if (!value.is_object()) {
        session.Problem(file, pointer, "expected an object of layer names by number, e.g. {\"8\": \"Enemy\"}");
        return;
    }
    for (const auto& [number, name] : value.items()) {
        // Built through json_pointer because the key is free text and may hold characters that
        // need escaping.
        const std::string at = (Json::json_pointer(pointer) / number).to_string();
        int32_t layer = -1;
        // One or two digits only, so std::stoi cannot throw. "8" and "08" both give 8; "-1", "123"
        // and "x" leave the layer at -1, and "32" parses but fails the range check below.
        if (number.size() <= 2 && !number.empty() && std::isdigit(static_cast<unsigned char>(number[0])) &&
            (number.size() == 1 || std::isdigit(static_cast<unsigned char>(number[1]))))
            layer = std::stoi(number);
        if (layer < 0 || layer >= Layers::Count) session.Problem(file, at, "a layer number is from 0 to 31");
        else if (!name.is_string()) session.Problem(file, at, "expected the layer's name, got " + DescribeJson(name));
        else {
            // Stored twice on purpose: the table lets the rest of this file use the name at once,
            // while the list in built waits until the load has succeeded.
            layers[size_t(layer)] = name.get<std::string>();
            built.layerNames.emplace_back(layer, name.get<std::string>());
        }
    }
}

// A layer named or numbered in the collision matrix; -1 after a report.
int32_t ReadLayer(AssetLoadSession& session, const Json& value, const std::string& file, const std::string& at,
                  const LayerTable& layers) {
    if (value.is_string()) {
        const auto found = std::find(layers.begin(), layers.end(), value.get<std::string>());
        // An empty name is never looked up, since it would match a layer whose name is empty.
        if (!value.get<std::string>().empty() && found != layers.end()) return int32_t(found - layers.begin());
        session.Problem(file, at, fmt::format("no layer named '{}'", value.get<std::string>()));
        return -1;
    }
    // Compared as 64 bits before narrowing, so a large number cannot wrap round into the valid
    // range.
    if (value.is_number_integer() && value.get<int64_t>() >= 0 && value.get<int64_t>() < Layers::Count)
        return value.get<int32_t>();
    session.Problem(file, at, "expected a layer name or a number from 0 to 31, got " + DescribeJson(value));
    return -1;
}

// The pairs of layers that do not meet: [["Enemy", "Enemy"], ["Enemy", "UI"], ...].
void ReadIgnoredCollisions(AssetLoadSession& session, const Json& value, const std::string& file,
                           const std::string& pointer, BuiltScene& built, const LayerTable& layers) {
    if (!value.is_array()) {
        session.Problem(file, pointer, "expected a list of layer pairs, e.g. [[\"Enemy\", \"Enemy\"]]");
        return;
    }
    for (size_t i = 0; i < value.size(); ++i) {
        const std::string at = pointer + "/" + std::to_string(i);
        const Json& pair = value[i];
        if (!pair.is_array() || pair.size() != 2) {
            session.Problem(file, at, "expected a pair of layers, e.g. [\"Enemy\", \"Enemy\"], got " + DescribeJson(pair));
            continue;
        }
        // Both sides are read before either is tested, so a pair with two wrong layers gives two
        // reports. The pair is kept only when both are valid.
        const int32_t a = ReadLayer(session, pair[0], file, at + "/0", layers);
        const int32_t b = ReadLayer(session, pair[1], file, at + "/1", layers);
        if (a >= 0 && b >= 0) built.ignoredCollisions.emplace_back(a, b);
    }
}

// Settings: the layers' names first, so that the collision matrix can name them whatever the key order.
void ReadSettings(AssetLoadSession& session, const Json& settings, const std::string& file, BuiltScene& built,
                  LayerTable& layers) {
    if (!settings.is_object()) {
        session.Problem(file, "/settings", "expected an object, got " + DescribeJson(settings));
        return;
    }
    // An unknown key is reported without stopping, so the two known settings are still checked in
    // the same load.
    for (const auto& [key, value] : settings.items())
        if (key != "layers" && key != "ignoreCollisions")
            session.Problem(file, (Json::json_pointer("/settings") / key).to_string(),
                            "unknown setting (settings has layers and ignoreCollisions)");
    if (auto names = settings.find("layers"); names != settings.end())
        ReadLayerNames(session, *names, file, "/settings/layers", built, layers);
    if (auto pairs = settings.find("ignoreCollisions"); pairs != settings.end())
        ReadIgnoredCollisions(session, *pairs, file, "/settings/ignoreCollisions", built, layers);
}

// Everything before the commit works on local data, and everything after it changes the engine or
// the scene. A step that can report a problem belongs before the commit.
AssetProblems LoadInto(AssetLoadSession& session, const Json& document, const std::string& file, Scene& scene) {
    BuiltScene built = BuildScene(session, document, file);
    if (!session.Commit()) return session.problems();
    // The reset removes names left by an earlier scene before this file's are set. A file that
    // names no layers skips both steps and leaves the current names alone.
    if (!built.layerNames.empty()) {
        Layers::ResetNames();
        for (auto& [layer, name] : built.layerNames) Layers::SetName(layer, name);
    }
    // Each scene file gives the whole matrix: what it does not list meets.
    Layers::ResetCollisions();
    for (auto [a, b] : built.ignoredCollisions) Layers::IgnoreCollision(a, b);
    // Ownership of each root passes to the scene, after the layer names and the matrix are in
    // place.
    for (auto& root : built.roots) scene.Adopt(std::move(root));
    return {};
}

// The variable exists so that its initializer runs at start-up and registers the loader. The
// loader returns true only when there are no problems, and otherwise leaves them joined in error.
[[maybe_unused]] const bool registered = [] {
    SceneManager::SetLoader([](const std::string& name, Scene& scene, std::string& error) {
        const AssetProblems problems = LoadSceneFile(name, scene);
        error = JoinProblems(problems);
        return problems.empty();
    });
    return true;
}();

}  // namespace

// Can return a partly filled result, because problems go to the session and not into the return
// value. The caller has to check the session before using it.
BuiltScene BuildScene(AssetLoadSession& session, const Json& document, const std::string& file) {
    BuiltScene built;
    if (!CheckAssetFileTop(session, file, document, "scene", {"settings", "objects"})) return built;
    // Filled from the engine and then changed by the file's settings. The builder gets its copy
    // afterwards, so objects can use layer names that this same file introduces.
    LayerTable layers = CurrentLayerNames();
    if (auto settings = document.find("settings"); settings != document.end())
        ReadSettings(session, *settings, file, built, layers);
    auto objects = document.find("objects");
    // A scene without "objects" is accepted and has no roots.
    if (objects == document.end()) return built;
    ObjectTreeBuilder builder(session, file, {}, layers);
    // Set so that a report from CheckList points at the list itself.
    builder.SetPointer("/objects");
    if (!CheckList(*objects, builder)) return built;
    for (size_t i = 0; i < objects->size(); ++i)
        built.roots.push_back(builder.Build((*objects)[i], "/objects/" + std::to_string(i)));
    // Called once, after the last root, so that a field in the first root can refer to an object
    // in the last.
    builder.Finish();
    return built;
}

// The document belongs to the session, which therefore has to live until LoadInto returns.
// Problems found before the path is resolved use the written path as the file name, later ones the
// resolved key.
AssetProblems LoadSceneFile(const std::string& name, Scene& scene) {
    AssetLoadSession session(AssetDatabase::Root(), true);
    const std::string written = "scenes/" + name + ".json";
    std::string why;
    std::optional<AssetPath> path = ResolveAssetPath(session.root(), written, why);
    if (!path) return {{written, "", why}};
    const Json* document = session.Document(*path);
    if (!document) return session.problems();
    return LoadInto(session, *document, path->key, scene);
}

AssetProblems LoadSceneDocument(const Json& document, const std::string& file, Scene& scene) {
    AssetLoadSession session(AssetDatabase::Root(), true);
    return LoadInto(session, document, file, scene);
}

// Parse problems are returned directly, since no session exists yet. The parsed document is a
// local that outlives the call, as the builder keeps pointers into it while loading.
AssetProblems LoadSceneText(std::string_view text, const std::string& file, Scene& scene) {
    AssetProblems problems;
    std::optional<Json> document = ParseAssetJson(text, file, problems);
    if (!document) return problems;
    return LoadSceneDocument(*document, file, scene);
}

}  // namespace fw
