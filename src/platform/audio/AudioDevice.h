#pragma once
// SDL's audio device, pulling blocks from a mixer on SDL's audio thread. Opening fails quietly where
// there is no sound to be had (no driver, SDL's dummy driver, no device): the game then plays silent.

#include <cstdint>

namespace fw {

class Mixer;

class AudioDevice {
public:
    AudioDevice() = default;
    ~AudioDevice() { Close(); }
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool Open(Mixer& mixer);
    void Close();
    bool IsOpen() const { return _device != 0; }
    // Keeps the device's thread out of the mixer for as long as it is held (a reset clearing it).
    void Lock();
    void Unlock();

private:
    uint32_t _device = 0;
};

}  // namespace fw
