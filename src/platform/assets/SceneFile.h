#pragma once
// Scene files: assets/scenes/NAME.json, what SceneManager::LoadSceneNow("NAME") builds when no builder
// of that name is registered (this file's loader is registered at start-up).
//
// A scene loads completely or not at all: on any problem nothing of it reaches the scene, and the
// scene that was playing stays.

#include <string>
#include <string_view>

#include "platform/assets/AssetProblem.h"
#include "platform/object/Scene.h"
#include "platform/object/TypeRegistry.h"

namespace fw {

// Builds scene `name` from its file into `scene` (a scene being built); the problems, none on success.
AssetProblems LoadSceneFile(const std::string& name, Scene& scene);
// The same from a document or text in memory; `file` names it in problems.
AssetProblems LoadSceneDocument(const Json& document, const std::string& file, Scene& scene);
AssetProblems LoadSceneText(std::string_view text, const std::string& file, Scene& scene);

}  // namespace fw
