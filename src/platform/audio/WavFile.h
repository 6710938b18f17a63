#pragma once
// Writes a mix to a WAV file as it comes, block by block (a whole run's mix never sits in memory):
// 16-bit PCM, stereo, AudioSampleRate. The sizes in its header are written when it closes.

#include <cstdint>
#include <cstdio>
#include <string>

namespace fw {

class WavFile {
public:
    WavFile() = default;
    ~WavFile();
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;

    // False, with `error` saying why, when the file cannot be written.
    bool Open(const std::string& path, std::string& error);
    void Write(const float* stereo, int32_t frames);
    // Completes the header; false (with `error`) when a write failed on the way.
    bool Close(std::string& error);

private:
    void Header(uint32_t dataBytes);
    std::FILE* _file = nullptr;
    std::string _path;
    uint64_t _frames = 0;
    bool _failed = false;
};

}  // namespace fw
