#pragma once
// The synthesiser: renders a recipe (SoundRecipe.h) into samples once, when the sound is first asked
// for. Deterministic: the noise comes from a generator of its own, seeded by the layer, so one recipe
// always renders the same samples and the game's Random is never drawn from.

#include <cstdint>
#include <vector>

#include "platform/audio/SoundRecipe.h"

namespace fw {

inline constexpr int32_t AudioSampleRate = 48'000;

// A rendered sound: mono samples at AudioSampleRate, with what the mixer needs of its recipe.
struct SoundBuffer {
    std::vector<float> samples;
    SoundBus bus = SoundBus::Effects;
    bool loop = false;
    float volume = 1.0f;
    int32_t maxVoices = 8;
    float minInterval = 0.0f;
    SoundSuccession succession;
};

SoundBuffer RenderSound(const SoundRecipe& recipe);

}  // namespace fw
