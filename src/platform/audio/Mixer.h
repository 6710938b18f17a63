#pragma once
// The mixer: a fixed set of voices, each playing one rendered sound (Synth.h) at a pitch, a volume
// and a place between the speakers, summed per bus (effects, music), scaled by the bus's and the
// master volume, then through a limiter, so that forty bursts at once come out loud but never past
// full scale.
//
// Two sides. The game's thread only pushes commands (Play, Stop, volumes); the thread that mixes
// (the audio device's, or the game's own in a headless run) takes them at the start of each block.
// Mix allocates nothing and takes no lock: voices, buses and the queue are made with the mixer.
// A sound's samples must outlive every voice that plays them (the audio module keeps them until
// every voice is stopped, at a reset).

#include <array>
#include <cstdint>

#include "platform/audio/CommandQueue.h"
#include "platform/audio/Synth.h"

namespace fw {

class Mixer {
public:
    static constexpr int32_t VoiceCount = 48;
    static constexpr int32_t BusCount = 2;
    // The limiter's ceiling, a little under full scale, and how fast it lets go after a peak.
    static constexpr float Ceiling = 0.98f;
    static constexpr float LimiterReleaseSeconds = 0.15f;
    // A stopped voice fades out over this long rather than clicking off.
    static constexpr float StopFadeSeconds = 0.01f;

    Mixer();

    // The game's side. A voice id names one play; 0 is none. False when the queue is full.
    bool Play(const SoundBuffer& sound, uint32_t voice, float volume, float pitch);
    bool Stop(uint32_t voice);
    // Every voice of a bus (the music being replaced), fading out.
    bool StopBus(SoundBus bus);
    // Volumes move to their target over `seconds` (0: at once), so ducking the music is smooth.
    bool SetBusVolume(SoundBus bus, float volume, float seconds);
    bool SetMasterVolume(float volume, float seconds);

    // The mixing side: `frames` stereo frames, interleaved left and right, written (not added) into
    // `out`. Without `out` the voices only move on, as if mixed, for a run that nobody listens to.
    void Mix(float* out, int32_t frames);
    // Stops every voice and drops every command at once; called while nothing mixes.
    void Clear();

    // The mixing side's view, for tests and the benchmark.
    int32_t ActiveVoices() const;

private:
    struct Command {
        enum class Kind : int32_t { Play, Stop, StopBus, BusVolume, MasterVolume };
        Kind kind = Kind::Play;
        const SoundBuffer* sound = nullptr;
        uint32_t voice = 0;
        int32_t bus = 0;
        float volume = 1.0f;
        float pitch = 1.0f;
        float seconds = 0.0f;
    };
    struct Voice {
        const SoundBuffer* sound = nullptr;  // none: the voice is free
        uint32_t id = 0;
        uint64_t order = 0;     // when it started, to find the oldest
        uint64_t position = 0;  // in samples, 32.32 fixed point
        uint64_t increment = 0;
        float gain = 1.0f;
        float fade = 0.0f;      // taken off the gain per sample once stopping; 0 while playing
    };
    struct Ramp {
        float value = 1.0f;
        float target = 1.0f;
        float step = 0.0f;  // per sample, towards the target
        void Set(float to, float seconds);
        float Next();
    };

    void Apply(const Command& command);
    void Start(const Command& command);
    // Adds one voice into the bus buffer; false when it has ended.
    bool MixVoice(Voice& voice, float* bus, int32_t frames);
    bool Skip(Voice& voice, int32_t frames);

    static constexpr int32_t BlockFrames = 256;
    CommandQueue<Command, 1024> _commands;
    std::array<Voice, VoiceCount> _voices{};
    std::array<Ramp, BusCount> _busVolume{};
    Ramp _master;
    uint64_t _started = 0;
    float _envelope = 0.0f;  // the limiter's peak follower
    float _release = 0.0f;   // its fall per sample, as a factor
    std::array<std::array<float, BlockFrames>, BusCount> _bus{};
};

}  // namespace fw
