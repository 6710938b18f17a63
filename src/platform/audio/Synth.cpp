#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fw {
namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;

// The level of a note's envelope `t` seconds after it began: a linear attack, a decay that falls fast
// and then slows (a squared curve, as struck things sound), the held sustain and a linear release.
float Envelope(const SoundLayer& layer, float t) {
    if (t < layer.attack) return t / layer.attack;
    t -= layer.attack;
    if (t < layer.decay) {
        const float left = 1.0f - t / layer.decay;
        return layer.sustain + (1.0f - layer.sustain) * left * left;
    }
    t -= layer.decay;
    if (t < layer.hold) return layer.sustain;
    t -= layer.hold;
    if (t < layer.release) return layer.sustain * (1.0f - t / layer.release);
    return 0.0f;
}

float Wave(SoundWave wave, double phase) {
    switch (wave) {
        case SoundWave::Sine: return float(std::sin(TwoPi * phase));
        case SoundWave::Square: return phase < 0.5 ? 1.0f : -1.0f;
        case SoundWave::Triangle: return float(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
        case SoundWave::Saw: return float(2.0 * phase - 1.0);
        case SoundWave::Noise: break;
    }
    return 0.0f;
}

// A small generator of the synthesiser's own (xorshift), values in [-1, 1].
struct Noise {
    uint32_t state;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state) / float(UINT32_MAX) * 2.0f - 1.0f;
    }
};

// How far a one-pole filter moves towards its input per sample for a cutoff.
float PoleCoefficient(float cutoff) {
    return float(1.0 - std::exp(-TwoPi * double(cutoff) / double(AudioSampleRate)));
}

// Adds one note of `layer` starting at sample `begin`. Samples past the end wrap round for a loop, so
// that a note held over the loop's end is heard at its start, and are cut off otherwise.
void AddNote(std::vector<float>& out, const SoundLayer& layer, size_t begin, int32_t semitones, bool loop,
             uint32_t seed) {
    const size_t length = std::min(size_t(std::ceil(double(layer.NoteLength()) * AudioSampleRate)), out.size());
    const double shift = std::exp2(double(semitones) / 12.0);
    const double from = double(layer.frequency) * shift;
    const double to = (layer.endFrequency > 0.0f ? double(layer.endFrequency) : double(layer.frequency)) * shift;
    // An exponential glide: equal steps of pitch in equal times, as the ear hears a sweep.
    const double glide = length > 1 ? std::pow(to / from, 1.0 / double(length - 1)) : 1.0;
    const float lowpass = layer.lowpass > 0.0f ? PoleCoefficient(layer.lowpass) : 1.0f;
    const float highpass = layer.highpass > 0.0f ? PoleCoefficient(layer.highpass) : 0.0f;
    Noise noise{seed * 2654435761u + 0x9e3779b9u};
    double frequency = from;
    double phase = 0.0;
    float held = noise.Next();
    float low = 0.0f;
    float high = 0.0f;
    for (size_t i = 0; i < length; ++i) {
        const size_t at = begin + i;
        if (at >= out.size() && !loop) break;
        float sample;
        if (layer.wave == SoundWave::Noise) {
            if (layer.frequency <= 0.0f || phase >= 1.0) {
                held = noise.Next();
                phase -= std::floor(phase);
            }
            sample = held;
        } else {
            sample = Wave(layer.wave, phase);
        }
        phase += frequency / AudioSampleRate;
        if (layer.wave != SoundWave::Noise) phase -= std::floor(phase);
        frequency *= glide;
        low += lowpass * (sample - low);
        high += highpass * (low - high);
        const float filtered = low - (layer.highpass > 0.0f ? high : 0.0f);
        out[at % out.size()] += filtered * Envelope(layer, float(i) / AudioSampleRate) * layer.volume;
    }
}

}  // namespace

SoundBuffer RenderSound(const SoundRecipe& recipe) {
    SoundBuffer buffer;
    buffer.bus = recipe.bus;
    buffer.loop = recipe.loop;
    buffer.volume = recipe.volume;
    buffer.maxVoices = recipe.maxVoices;
    buffer.minInterval = recipe.minInterval;
    buffer.succession = recipe.succession;
    const size_t length = size_t(std::ceil(double(recipe.Duration()) * AudioSampleRate));
    if (length == 0) return buffer;
    buffer.samples.assign(length, 0.0f);
    uint32_t seed = 1;
    for (const SoundLayer& layer : recipe.layers) {
        const std::vector<PatternNote> notes = SoundRecipe::Notes(layer);
        for (size_t n = 0; n < notes.size(); ++n, ++seed) {
            if (notes[n].rest) continue;
            const double at = double(layer.start) + double(n) * double(layer.step);
            const size_t begin = size_t(std::llround(at * AudioSampleRate));
            if (begin >= length && !recipe.loop) break;
            AddNote(buffer.samples, layer, begin % length, notes[n].semitones, recipe.loop, seed);
        }
    }
    return buffer;
}

}  // namespace fw
