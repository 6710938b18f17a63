// The mixer's work for one frame of sound: 32 voices of the game's own sounds (each kept going as a
// loop, so that all 32 play throughout) mixed into 1/60 s of stereo at 48 kHz, through the bus
// volumes and the limiter. Goal on this machine: at most 0.1 ms an iteration.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/assets/AssetDatabase.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/audio/Synth.h"

namespace {

constexpr int32_t Voices = 32;
constexpr int32_t FrameSamples = fw::AudioSampleRate / 60;

std::vector<fw::SoundBuffer> GameSounds() {
    std::vector<fw::SoundBuffer> sounds;
    for (const auto& entry : std::filesystem::directory_iterator(fw::AssetDatabase::Root() / "sounds")) {
        const std::string path = "sounds/" + entry.path().filename().string();
        if (const fw::Ref<fw::SoundRecipe> recipe = fw::AssetDatabase::Load<fw::SoundRecipe>(path)) {
            fw::SoundBuffer sound = fw::RenderSound(*recipe);
            sound.loop = true;
            sound.maxVoices = Voices;
            sounds.push_back(std::move(sound));
        }
    }
    return sounds;
}

void MixAFrameOf32Voices(benchmark::State& state) {
    static const std::vector<fw::SoundBuffer> sounds = GameSounds();
    if (sounds.empty()) {
        state.SkipWithError("no sounds in the asset folder");
        return;
    }
    fw::Mixer mixer;
    for (int32_t i = 0; i < Voices; ++i)
        mixer.Play(sounds[size_t(i) % sounds.size()], uint32_t(i + 1), 0.5f, 1.0f + 0.03f * float(i % 7));
    std::vector<float> out(2 * FrameSamples);
    mixer.Mix(out.data(), FrameSamples);
    if (mixer.ActiveVoices() != Voices) {
        state.SkipWithError("not every voice plays");
        return;
    }
    for (auto _ : state) {
        mixer.Mix(out.data(), FrameSamples);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = double(mixer.ActiveVoices());
}
BENCHMARK(MixAFrameOf32Voices)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
