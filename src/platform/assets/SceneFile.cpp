#include "platform/assets/SceneFile.h"

#include <cctype>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/AssetLoading.h"
#include "platform/assets/JsonFile.h"
#include "platform/object/Layers.h"

namespace fw {
namespace {

// Layer settings: {"8": "Enemy", ...}.
void ReadLayerSettings(AssetLoadSession& session, const Json& settings, const std::string& file, BuiltScene& built,
                       LayerTable& layers) {
    if (!settings.is_object()) {
        session.Problem(file, "/settings", "expected an object, got " + DescribeJson(settings));
        return;
    }
    for (const auto& [key, value] : settings.items()) {
        const std::string pointer = (Json::json_pointer("/settings") / key).to_string();
        if (key != "layers") {
            session.Problem(file, pointer, "unknown setting (settings has layers)");
            continue;
        }
        if (!value.is_object()) {
            session.Problem(file, pointer, "expected an object of layer names by number, e.g. {\"8\": \"Enemy\"}");
            continue;
        }
        for (const auto& [number, name] : value.items()) {
            const std::string at = (Json::json_pointer(pointer) / number).to_string();
            int32_t layer = -1;
            if (number.size() <= 2 && !number.empty() && std::isdigit(static_cast<unsigned char>(number[0])) &&
                (number.size() == 1 || std::isdigit(static_cast<unsigned char>(number[1]))))
                layer = std::stoi(number);
            if (layer < 0 || layer >= Layers::Count) session.Problem(file, at, "a layer number is from 0 to 31");
            else if (!name.is_string()) session.Problem(file, at, "expected the layer's name, got " + DescribeJson(name));
            else {
                layers[size_t(layer)] = name.get<std::string>();
                built.layerNames.emplace_back(layer, name.get<std::string>());
            }
        }
    }
}

AssetProblems LoadInto(AssetLoadSession& session, const Json& document, const std::string& file, Scene& scene) {
    BuiltScene built = BuildScene(session, document, file);
    if (!session.Commit()) return session.problems();
    if (!built.layerNames.empty()) {
        Layers::ResetNames();
        for (auto& [layer, name] : built.layerNames) Layers::SetName(layer, name);
    }
    for (auto& root : built.roots) scene.Adopt(std::move(root));
    return {};
}

[[maybe_unused]] const bool registered = [] {
    SceneManager::SetLoader([](const std::string& name, Scene& scene, std::string& error) {
        const AssetProblems problems = LoadSceneFile(name, scene);
        error = JoinProblems(problems);
        return problems.empty();
    });
    return true;
}();

}  // namespace

BuiltScene BuildScene(AssetLoadSession& session, const Json& document, const std::string& file) {
    BuiltScene built;
    if (!CheckAssetFileTop(session, file, document, "scene", {"settings", "objects"})) return built;
    LayerTable layers = CurrentLayerNames();
    if (auto settings = document.find("settings"); settings != document.end())
        ReadLayerSettings(session, *settings, file, built, layers);
    auto objects = document.find("objects");
    if (objects == document.end()) return built;
    ObjectTreeBuilder builder(session, file, {}, layers);
    builder.SetPointer("/objects");
    if (!CheckList(*objects, builder)) return built;
    for (size_t i = 0; i < objects->size(); ++i)
        built.roots.push_back(builder.Build((*objects)[i], "/objects/" + std::to_string(i)));
    builder.Finish();
    return built;
}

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

AssetProblems LoadSceneText(std::string_view text, const std::string& file, Scene& scene) {
    AssetProblems problems;
    std::optional<Json> document = ParseAssetJson(text, file, problems);
    if (!document) return problems;
    return LoadSceneDocument(*document, file, scene);
}

}  // namespace fw
