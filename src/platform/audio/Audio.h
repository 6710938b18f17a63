#pragma once
// Sound: the one audio service of the game, as narrow as the renderer's.
//
//   SoundRecipe.h   the recipe asset (assets/sounds/*.json): layers of waves, noise, envelopes, filters
//   SoundRef.h      the designer field that names a sound
//   Synth.h         renders a recipe into samples, once per sound
//   Mixer.h         voices, buses, the limiter; the command queue between the game and the device
//   AudioDevice.h   SDL's audio device for a window run
//   WavFile.h       writes a mix to a WAV file (--audio-out)
//
// The game plays sounds by their SoundRef; the first play renders the recipe and keeps the samples
// until the engine resets. A window run opens the device, whose thread mixes; otherwise (headless runs,
// tests, a machine without sound) the mix is made at the end of each frame, for exactly the frame's
// time, and handed to the sink when one listens. Either way sound is output only: nothing the game
// simulates reads it, and no Random is drawn.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/audio/SoundRecipe.h"
#include "platform/audio/SoundRef.h"

namespace fw {

class Audio {
public:
    // A play of a sound: Stop ends it. 0 is none.
    using Voice = uint32_t;

    // Starts the sound (an effect, or music on the music bus) at `volume` times its recipe's; none for an
    // empty reference or a recipe that cannot be loaded (warned once for each). A recipe with a
    // succession climbs in pitch when played again soon enough.
    static Voice Play(const SoundRef& sound, float volume = 1.0f);
    static void Stop(Voice voice);
    // The one music loop: starts it, fading out whatever music played; the same music playing already
    // goes on.
    static void PlayMusic(const SoundRef& music);
    static void StopMusic();
    // A bus's volume moves to `volume` over `seconds` (ducking the music under the end of a level).
    static void SetBusVolume(SoundBus bus, float volume, float seconds = 0.0f);
    // Silences everything (the player's sound switch); sounds still start, unheard.
    static void SetMuted(bool muted);
    static bool Muted();
    // Renders the sound now, so that its first play costs nothing in the frame it starts.
    static void Preload(const SoundRef& sound);

    // Where a mix made at the end of a frame goes: interleaved stereo frames at AudioSampleRate. Only one;
    // none stops listening. Not called while a device mixes.
    using Sink = std::function<void(const float* stereo, int32_t frames)>;
    static void SetSink(Sink sink);
    // Told of every sound started, with its recipe's path (tests, and a developer's trace).
    using Listener = std::function<void(const std::string& path)>;
    static void SetListener(Listener listener);

    // The audio device of a window run: true when one opened (and then its thread mixes). Says nothing
    // when there is none: a machine without sound plays in silence.
    static bool OpenDevice();
    static void CloseDevice();

    // Driven by the engine's frame loop only: after the frame's render, what the frame started is heard
    // from the frame's first sample on; Reset drops every sound and voice.
    static void MixFrame();
    static void Reset();
};

}  // namespace fw
