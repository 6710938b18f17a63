#include "platform/audio/AudioDevice.h"

#include <cstring>

#include <SDL.h>

#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"

namespace fw {
namespace {

void Pull(void* mixer, Uint8* stream, int bytes) {
    static_cast<Mixer*>(mixer)->Mix(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
}

}  // namespace

bool AudioDevice::Open(Mixer& mixer) {
    if (_device) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = AudioSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 512;  // about 11 ms a block: a sound is heard within a frame of its start
    wanted.callback = Pull;
    wanted.userdata = &mixer;
    SDL_AudioSpec got{};
    // No changes allowed: SDL converts to what the device takes, so the mixer always mixes this format.
    _device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (!_device) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void AudioDevice::Close() {
    if (!_device) return;
    SDL_CloseAudioDevice(_device);
    _device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Lock() {
    if (_device) SDL_LockAudioDevice(_device);
}

void AudioDevice::Unlock() {
    if (_device) SDL_UnlockAudioDevice(_device);
}

}  // namespace fw
