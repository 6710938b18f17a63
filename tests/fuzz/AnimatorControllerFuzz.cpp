// Animator controller files: loaded as the game loads them, then bound to an animator and played for
// a second with every parameter set, so that the names the animator resolves only when it binds (clips,
// target states, parameters, curve paths) and the playback of what it bound are fuzzed too.

#include <string>

#include "FuzzSupport.h"
#include "platform/anim/Animator.h"
#include "platform/app/Engine.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/object/Scene.h"

namespace {

constexpr const char* File = "animations/fuzz.json";

bool WriteController(const uint8_t* data, size_t size) {
    std::filesystem::create_directories(fw::fuzz::ScratchDir() / "animations");
    std::FILE* out = std::fopen((fw::fuzz::ScratchDir() / File).c_str(), "wb");
    if (!out) return false;
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    return true;
}

// A character with a few of the bones the shipped controllers animate, so that curves find targets.
fw::Animator& Character(fw::Scene& scene) {
    fw::GameObject& root = scene.CreateObject("character");
    for (const char* bone : {"Body", "Head", "Model"}) scene.CreateObject(bone, &root.transform());
    return root.AddComponent<fw::Animator>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fw::fuzz::SilenceLog();
    fw::fuzz::EmptyScratchDir();
    if (!WriteController(data, size)) return 0;
    fw::Engine::Reset();
    fw::AssetDatabase::SetRoot(fw::fuzz::ScratchDir());
    const fw::Ref<fw::AnimatorController> controller = fw::AssetDatabase::Load<fw::AnimatorController>(File);
    if (!controller) return 0;

    fw::SceneManager::RegisterBuilder("fuzz", [](fw::Scene&) {});
    if (!fw::SceneManager::LoadSceneNow("fuzz")) return 0;
    fw::Animator& animator = Character(*fw::SceneManager::ActiveScene());
    animator.controller = controller;
    fw::Engine::RunFrames(30);
    for (const fw::AnimatorParameter& parameter : controller->parameters) {
        switch (parameter.type) {
            case fw::AnimatorParameterType::Float: animator.SetFloat(parameter.name, 1.0f); break;
            case fw::AnimatorParameterType::Int: animator.SetInteger(parameter.name, 1); break;
            case fw::AnimatorParameterType::Bool: animator.SetBool(parameter.name, true); break;
            case fw::AnimatorParameterType::Trigger: animator.SetTrigger(parameter.name); break;
        }
    }
    for (int32_t layer = 0; layer < animator.layerCount(); ++layer) animator.SetLayerWeight(layer, 1.0f);
    fw::Engine::RunFrames(30);
    fw::Engine::Reset();
    return 0;
}
