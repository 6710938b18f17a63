#pragma once
// How a sound is made: a data asset, one file in assets/sounds, rendered by the synthesiser
// (platform/audio/Synth.h) the first time the sound plays. No recorded samples: every sound of the
// game is a handful of these numbers.
//
//   {"kind": "data", "type": "SoundRecipe", "fields": {
//     "bus": "Effects", "volume": 0.8, "maxVoices": 6,
//     "succession": {"window": 0.4, "semitones": 1, "steps": 12},
//     "layers": [
//       {"wave": "Square", "frequency": 880, "endFrequency": 1320, "attack": 0.002, "decay": 0.12,
//        "volume": 0.5, "lowpass": 4000},
//       {"wave": "Noise", "start": 0.01, "decay": 0.05, "volume": 0.3, "highpass": 2000}]}}
//
// A layer is one voice of the recipe: a wave (or noise) whose pitch glides from `frequency` to
// `endFrequency` over each note, shaped by an envelope (attack to full, decay to `sustain`, held for
// `hold`, released to silence) and by a one-pole low-pass and high-pass filter. Without a `pattern` it
// plays one note at `start`; a pattern plays one note per `step` seconds, each a semitone offset from
// `frequency` ("0 4 7 12"), "." for a rest. A looping recipe (music) lasts `length` seconds and starts
// again; a one-shot lasts until its last layer has gone quiet.
//
// `minInterval` keeps a sound that its action asks for every frame (a hit taken while an enemy stays at
// the player's back) from starting more often than that.
//
// `succession` raises the pitch of a sound played again within `window` seconds of its last play by
// `semitones`, up to `steps` times (money landing in quick succession climbs).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/assets/DataAsset.h"

namespace fw {

enum class SoundBus : int32_t { Effects = 0, Music = 1 };
FW_ENUM(SoundBus, Effects, Music)

enum class SoundWave : int32_t { Sine = 0, Square, Triangle, Saw, Noise };
FW_ENUM(SoundWave, Sine, Square, Triangle, Saw, Noise)

struct SoundLayer {
    SoundWave wave = SoundWave::Sine;
    float frequency = 440.0f;  // Hz; for noise, how often a new random value is drawn (0: every sample)
    float endFrequency = 0.0f;  // Hz at the end of each note; 0 keeps `frequency`
    float start = 0.0f;         // seconds into the sound
    float attack = 0.005f;      // seconds
    float decay = 0.1f;         // seconds
    float sustain = 0.0f;       // level after the decay, 0 to 1
    float hold = 0.0f;          // seconds at the sustain level
    float release = 0.0f;       // seconds from the sustain level to silence
    float volume = 0.5f;        // 0 to 1
    float lowpass = 0.0f;       // cutoff in Hz; 0 for none
    float highpass = 0.0f;      // cutoff in Hz; 0 for none
    std::string pattern;        // semitone offsets and rests, one per step; empty for a single note
    float step = 0.25f;         // seconds per pattern entry

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        type.Field("wave", &SoundLayer::wave)
            .Field("frequency", &SoundLayer::frequency)
            .Field("endFrequency", &SoundLayer::endFrequency)
            .Field("start", &SoundLayer::start)
            .Field("attack", &SoundLayer::attack)
            .Field("decay", &SoundLayer::decay)
            .Field("sustain", &SoundLayer::sustain)
            .Field("hold", &SoundLayer::hold)
            .Field("release", &SoundLayer::release)
            .Field("volume", &SoundLayer::volume)
            .Field("lowpass", &SoundLayer::lowpass)
            .Field("highpass", &SoundLayer::highpass)
            .Field("pattern", &SoundLayer::pattern)
            .Field("step", &SoundLayer::step);
    }

    // Seconds one note lasts, from its attack to the end of its release.
    float NoteLength() const { return attack + decay + hold + release; }
};

struct SoundSuccession {
    float window = 0.0f;     // seconds; 0: every play at the recipe's own pitch
    float semitones = 1.0f;  // added per play within the window
    int32_t steps = 12;      // the most it climbs

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        type.Field("window", &SoundSuccession::window)
            .Field("semitones", &SoundSuccession::semitones)
            .Field("steps", &SoundSuccession::steps);
    }
};

// One entry of a layer's pattern: a note `semitones` from the layer's frequency, or a rest.
struct PatternNote {
    bool rest = false;
    int32_t semitones = 0;
};

class SoundRecipe : public DataAsset {
public:
    // What a recipe may ask for, so that a file cannot make the synthesiser render for minutes.
    static constexpr float MaxLength = 30.0f;        // seconds of sound
    static constexpr size_t MaxLayers = 16;
    static constexpr size_t MaxPatternNotes = 512;
    static constexpr float MinFrequency = 10.0f;
    static constexpr float MaxFrequency = 20000.0f;
    // Seconds of notes all layers may add up to (each note counted as long as it sounds), which bounds
    // the work of rendering a recipe to a few tens of milliseconds.
    static constexpr float MaxNoteSeconds = 240.0f;

    SoundBus bus = SoundBus::Effects;
    float volume = 1.0f;       // 0 to 1, over every layer
    bool loop = false;
    float length = 0.0f;       // seconds of a loop; a one-shot's length follows from its layers
    int32_t maxVoices = 8;     // plays of this sound at once; one more takes the place of the oldest
    float minInterval = 0.0f;  // seconds after a play in which the sound does not start again
    SoundSuccession succession;
    std::vector<SoundLayer> layers;

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        type.Field("bus", &SoundRecipe::bus)
            .Field("volume", &SoundRecipe::volume)
            .Field("loop", &SoundRecipe::loop)
            .Field("length", &SoundRecipe::length)
            .Field("maxVoices", &SoundRecipe::maxVoices)
            .Field("minInterval", &SoundRecipe::minInterval)
            .Field("succession", &SoundRecipe::succession)
            .Field("layers", &SoundRecipe::layers);
    }
    // Ranges, patterns and the recipe's length, each problem at its field.
    static void Check(const SoundRecipe& recipe, FieldReader& reader);

    // Seconds the rendered sound lasts: a loop's length, or until its last layer is quiet.
    float Duration() const;
    // A layer's pattern read: one entry per step; a layer without a pattern has one note. Empty when
    // the pattern has a word that is neither an integer nor "." (Check reports it).
    static std::vector<PatternNote> Notes(const SoundLayer& layer);
    // Seconds of notes the recipe renders, each note counted for as long as it sounds in the sound.
    float NoteSeconds() const;
};

}  // namespace fw
