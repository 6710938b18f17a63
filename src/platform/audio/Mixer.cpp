#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace fw {
namespace {

constexpr uint64_t One = uint64_t(1) << 32;
constexpr float FractionScale = 1.0f / float(One);

}  // namespace

void Mixer::Ramp::Set(float to, float seconds) {
    target = to;
    const float samples = seconds * float(AudioSampleRate);
    if (samples < 1.0f) {
        value = to;
        step = 0.0f;
    } else {
        step = (to - value) / samples;
    }
}

float Mixer::Ramp::Next() {
    if (step != 0.0f) {
        value += step;
        if ((step > 0.0f && value >= target) || (step < 0.0f && value <= target)) {
            value = target;
            step = 0.0f;
        }
    }
    return value;
}

Mixer::Mixer() : _release(float(std::exp(-1.0 / (double(LimiterReleaseSeconds) * AudioSampleRate)))) {}

bool Mixer::Play(const SoundBuffer& sound, uint32_t voice, float volume, float pitch) {
    Command command;
    command.kind = Command::Kind::Play;
    command.sound = &sound;
    command.voice = voice;
    command.volume = volume;
    command.pitch = pitch;
    return _commands.Push(command);
}

bool Mixer::Stop(uint32_t voice) {
    Command command;
    command.kind = Command::Kind::Stop;
    command.voice = voice;
    return _commands.Push(command);
}

bool Mixer::StopBus(SoundBus bus) {
    Command command;
    command.kind = Command::Kind::StopBus;
    command.bus = int32_t(bus);
    return _commands.Push(command);
}

bool Mixer::SetBusVolume(SoundBus bus, float volume, float seconds) {
    Command command;
    command.kind = Command::Kind::BusVolume;
    command.bus = int32_t(bus);
    command.volume = volume;
    command.seconds = seconds;
    return _commands.Push(command);
}

bool Mixer::SetMasterVolume(float volume, float seconds) {
    Command command;
    command.kind = Command::Kind::MasterVolume;
    command.volume = volume;
    command.seconds = seconds;
    return _commands.Push(command);
}

void Mixer::Clear() {
    Command dropped;
    while (_commands.Pop(dropped)) {
    }
    _voices.fill(Voice{});
    for (Ramp& ramp : _busVolume) ramp = Ramp{};
    _master = Ramp{};
    _envelope = 0.0f;
}

int32_t Mixer::ActiveVoices() const {
    return int32_t(std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.sound != nullptr; }));
}

void Mixer::Apply(const Command& command) {
    const float fadeSamples = StopFadeSeconds * float(AudioSampleRate);
    switch (command.kind) {
        case Command::Kind::Play: Start(command); break;
        case Command::Kind::Stop:
            for (Voice& voice : _voices)
                if (voice.sound && voice.id == command.voice && voice.fade == 0.0f) voice.fade = voice.gain / fadeSamples;
            break;
        case Command::Kind::StopBus:
            for (Voice& voice : _voices)
                if (voice.sound && int32_t(voice.sound->bus) == command.bus && voice.fade == 0.0f)
                    voice.fade = voice.gain / fadeSamples;
            break;
        case Command::Kind::BusVolume: _busVolume[size_t(command.bus)].Set(command.volume, command.seconds); break;
        case Command::Kind::MasterVolume: _master.Set(command.volume, command.seconds); break;
    }
}

// A free voice, unless the sound plays as often as it may already: then its oldest play starts again.
// With every voice busy the oldest effect gives way (music is never cut for an effect).
void Mixer::Start(const Command& command) {
    const SoundBuffer& sound = *command.sound;
    if (sound.samples.empty()) return;
    Voice* oldestSame = nullptr;
    Voice* oldestEffect = nullptr;
    Voice* free = nullptr;
    int32_t same = 0;
    for (Voice& voice : _voices) {
        if (!voice.sound) {
            if (!free) free = &voice;
            continue;
        }
        if (voice.sound == &sound && voice.fade == 0.0f) {
            ++same;
            if (!oldestSame || voice.order < oldestSame->order) oldestSame = &voice;
        }
        if (voice.sound->bus == SoundBus::Effects && (!oldestEffect || voice.order < oldestEffect->order))
            oldestEffect = &voice;
    }
    Voice* chosen = same >= sound.maxVoices ? oldestSame : free ? free : oldestEffect;
    if (!chosen) return;
    chosen->sound = &sound;
    chosen->id = command.voice;
    chosen->order = ++_started;
    chosen->position = 0;
    chosen->increment = uint64_t(std::llround(double(std::clamp(command.pitch, 0.125f, 8.0f)) * double(One)));
    chosen->gain = command.volume * sound.volume;
    chosen->fade = 0.0f;
}

bool Mixer::MixVoice(Voice& voice, float* bus, int32_t frames) {
    const float* samples = voice.sound->samples.data();
    const uint64_t count = voice.sound->samples.size();
    const uint64_t end = count * One;
    const bool loop = voice.sound->loop;
    for (int32_t i = 0; i < frames; ++i) {
        if (voice.position >= end) {
            if (!loop) return false;
            voice.position %= end;
        }
        const uint64_t index = voice.position >> 32;
        const float a = samples[index];
        const float b = index + 1 < count ? samples[index + 1] : loop ? samples[0] : 0.0f;
        const float fraction = float(voice.position & (One - 1)) * FractionScale;
        if (voice.fade != 0.0f) {
            voice.gain -= voice.fade;
            if (voice.gain <= 0.0f) return false;
        }
        bus[i] += (a + (b - a) * fraction) * voice.gain;
        voice.position += voice.increment;
    }
    return true;
}

bool Mixer::Skip(Voice& voice, int32_t frames) {
    const uint64_t end = voice.sound->samples.size() * One;
    if (voice.fade != 0.0f) {
        voice.gain -= voice.fade * float(frames);
        if (voice.gain <= 0.0f) return false;
    }
    voice.position += voice.increment * uint64_t(frames);
    if (voice.position < end) return true;
    if (!voice.sound->loop) return false;
    voice.position %= end;
    return true;
}

void Mixer::Mix(float* out, int32_t frames) {
    Command command;
    while (_commands.Pop(command)) Apply(command);
    for (int32_t offset = 0; offset < frames; offset += BlockFrames) {
        const int32_t n = std::min(BlockFrames, frames - offset);
        if (out)
            for (auto& bus : _bus) std::fill_n(bus.data(), n, 0.0f);
        for (Voice& voice : _voices) {
            if (!voice.sound) continue;
            const bool playing = out ? MixVoice(voice, _bus[size_t(voice.sound->bus)].data(), n) : Skip(voice, n);
            if (!playing) voice = Voice{};
        }
        if (!out) {
            for (int32_t i = 0; i < n; ++i) {
                _master.Next();
                for (Ramp& ramp : _busVolume) ramp.Next();
            }
            _envelope = 0.0f;
            continue;
        }
        float* at = out + 2 * offset;
        for (int32_t i = 0; i < n; ++i) {
            const float effects = _bus[0][size_t(i)] * _busVolume[0].Next();
            const float music = _bus[1][size_t(i)] * _busVolume[1].Next();
            float sample = (effects + music) * _master.Next();
            // The limiter follows the peaks at once and lets go slowly, so its gain never lets a
            // sample past the ceiling.
            _envelope = std::max(std::abs(sample), _envelope * _release);
            if (_envelope > Ceiling) sample *= Ceiling / _envelope;
            at[2 * i] = sample;
            at[2 * i + 1] = sample;
        }
    }
}

}  // namespace fw
