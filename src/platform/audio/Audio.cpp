#include "platform/audio/Audio.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/AssetLoading.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"

namespace fw {
namespace {

// The longest stretch mixed in one go at the end of a frame: a frame is at most 0.1 s.
constexpr int32_t MaxMixFrames = AudioSampleRate / 10;
constexpr float MuteFadeSeconds = 0.05f;

// When a sound last started, and how far its succession has climbed.
struct LastPlay {
    int64_t micros = -1;
    int32_t steps = 0;
};

struct State {
    Mixer mixer;
    AudioDevice device;
    // Rendered sounds by recipe path; each stays where it is until the reset, as voices point at it.
    std::map<std::string, std::unique_ptr<SoundBuffer>, std::less<>> sounds;
    std::set<std::string, std::less<>> failed;
    std::map<const SoundBuffer*, LastPlay> lastPlays;
    std::string music;
    Audio::Voice nextVoice = 1;
    bool muted = false;
    int64_t mixedFrames = 0;
    Audio::Sink sink;
    Audio::Listener listener;
    std::vector<float> scratch = std::vector<float>(size_t(2 * MaxMixFrames));
};

State& state() {
    static State s;
    return s;
}

// The recipe is read in a load of its own and dropped once rendered: what is kept is the samples, so
// the first play of a sound leaves no asset behind in the scene's counts.
const SoundBuffer* Find(const std::string& path) {
    State& s = state();
    if (auto it = s.sounds.find(path); it != s.sounds.end()) return it->second.get();
    if (s.failed.contains(path)) return nullptr;
    AssetLoadSession session(AssetDatabase::Root(), false);
    std::string why;
    const SoundRecipe* recipe = nullptr;
    if (const std::optional<AssetPath> resolved = ResolveAssetPath(session.root(), path, why)) {
        recipe = dynamic_cast<const SoundRecipe*>(Object::Resolve(session.LoadDataAsset(*resolved)));
        if (!recipe && session.problems().empty()) session.Problem(path, "", "the asset is not a SoundRecipe");
    } else {
        session.Problem(path, "", why);
    }
    if (!recipe || !session.problems().empty()) {
        Log::Warning("sound '{}' cannot be played:\n{}", path, JoinProblems(session.problems()));
        s.failed.insert(path);
        return nullptr;
    }
    auto rendered = std::make_unique<SoundBuffer>(RenderSound(*recipe));
    return (s.sounds[path] = std::move(rendered)).get();
}

// Whether the sound may start now, and at which pitch: a step higher for each play that followed the
// last within the succession's window. On the unscaled clock, so that a headless run hears the same.
bool NextPlay(const SoundBuffer& sound, float& pitch) {
    LastPlay& last = state().lastPlays[&sound];
    const int64_t now = Time::unscaledTimeMicros();
    const int64_t since = last.micros < 0 ? INT64_MAX : now - last.micros;
    if (since < Time::ToMicros(sound.minInterval)) return false;
    const SoundSuccession& rule = sound.succession;
    last.steps = rule.window > 0.0f && since <= Time::ToMicros(rule.window) ? std::min(last.steps + 1, rule.steps) : 0;
    last.micros = now;
    pitch = float(std::exp2(double(last.steps) * double(rule.semitones) / 12.0));
    return true;
}

}  // namespace

// A headless frame's sound: exactly as many samples as the clock moved on, so that a run's mix lasts
// as long as its simulated time, block for block with its frames.
void Audio::MixFrame() {
    State& s = state();
    if (s.device.IsOpen()) return;
    const int64_t due = Time::unscaledTimeMicros() * AudioSampleRate / Time::MicrosPerSecond;
    int64_t left = due - s.mixedFrames;
    s.mixedFrames = due;
    while (left > 0) {
        const int32_t n = int32_t(std::min<int64_t>(left, MaxMixFrames));
        if (s.sink) {
            s.mixer.Mix(s.scratch.data(), n);
            s.sink(s.scratch.data(), n);
        } else {
            s.mixer.Mix(nullptr, n);
        }
        left -= n;
    }
}

void Audio::Reset() {
    State& s = state();
    s.device.Lock();
    s.mixer.Clear();
    s.device.Unlock();
    s.sounds.clear();
    s.failed.clear();
    s.lastPlays.clear();
    s.music.clear();
    s.muted = false;
    s.mixedFrames = 0;
}


Audio::Voice Audio::Play(const SoundRef& sound, float volume) {
    if (sound.path.empty()) return 0;
    const SoundBuffer* buffer = Find(sound.path);
    if (!buffer) return 0;
    float pitch = 1.0f;
    if (!NextPlay(*buffer, pitch)) return 0;
    State& s = state();
    const Voice voice = s.nextVoice++;
    if (!s.mixer.Play(*buffer, voice, volume, pitch)) return 0;
    if (s.listener) s.listener(sound.path);
    return voice;
}

void Audio::Stop(Voice voice) {
    if (voice) state().mixer.Stop(voice);
}

void Audio::PlayMusic(const SoundRef& music) {
    State& s = state();
    if (music.path == s.music) return;
    StopMusic();
    if (Play(music)) s.music = music.path;
}

void Audio::StopMusic() {
    State& s = state();
    s.mixer.StopBus(SoundBus::Music);
    s.music.clear();
}

void Audio::SetBusVolume(SoundBus bus, float volume, float seconds) {
    state().mixer.SetBusVolume(bus, std::clamp(volume, 0.0f, 1.0f), std::max(seconds, 0.0f));
}

void Audio::SetMuted(bool muted) {
    State& s = state();
    if (s.muted == muted) return;
    s.muted = muted;
    s.mixer.SetMasterVolume(muted ? 0.0f : 1.0f, MuteFadeSeconds);
}

bool Audio::Muted() { return state().muted; }

void Audio::Preload(const SoundRef& sound) {
    if (!sound.path.empty()) Find(sound.path);
}

void Audio::SetSink(Sink sink) { state().sink = std::move(sink); }

void Audio::SetListener(Listener listener) { state().listener = std::move(listener); }

bool Audio::OpenDevice() {
    State& s = state();
    return s.device.Open(s.mixer);
}

void Audio::CloseDevice() {
    State& s = state();
    s.device.Close();
    // Mixing goes on at the end of each frame from where the clock stands.
    s.mixedFrames = Time::unscaledTimeMicros() * AudioSampleRate / Time::MicrosPerSecond;
}

}  // namespace fw
