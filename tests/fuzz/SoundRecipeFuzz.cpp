// Sound recipe files: loaded as the game loads them, then played and mixed for a second, so that the
// synthesiser renders whatever the loader lets through and the mixer plays it.

#include <algorithm>
#include <cmath>
#include <string>

#include "FuzzSupport.h"
#include "platform/app/Engine.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/audio/Audio.h"
#include "platform/object/Scene.h"

namespace {

constexpr const char* File = "sounds/fuzz.json";

bool WriteRecipe(const uint8_t* data, size_t size) {
    std::filesystem::create_directories(fw::fuzz::ScratchDir() / "sounds");
    std::FILE* out = std::fopen((fw::fuzz::ScratchDir() / File).c_str(), "wb");
    if (!out) return false;
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fw::fuzz::SilenceLog();
    fw::fuzz::EmptyScratchDir();
    if (!WriteRecipe(data, size)) return 0;
    fw::Engine::Reset();
    fw::AssetDatabase::SetRoot(fw::fuzz::ScratchDir());
    if (!fw::AssetDatabase::Load<fw::SoundRecipe>(File)) return 0;

    fw::SceneManager::RegisterBuilder("fuzz", [](fw::Scene&) {});
    if (!fw::SceneManager::LoadSceneNow("fuzz")) return 0;
    float peak = 0.0f;
    fw::Audio::SetSink([&peak](const float* stereo, int32_t frames) {
        for (int32_t i = 0; i < 2 * frames; ++i) peak = std::max(peak, std::abs(stereo[i]));
    });
    const fw::SoundRef sound{File};
    fw::Audio::PlayMusic(sound);
    for (int32_t i = 0; i < 10; ++i) fw::Audio::Play(sound);
    fw::Engine::RunFrames(60);
    fw::Audio::SetSink({});
    fw::Engine::Reset();
    // The limiter holds whatever the recipe makes.
    if (!(peak <= 1.0f)) __builtin_trap();
    return 0;
}
