#include "platform/audio/WavFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/audio/Synth.h"

namespace fw {
namespace {

void Put16(uint8_t* at, uint16_t v) {
    at[0] = uint8_t(v);
    at[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(v >> (8 * i));
}

// The most data a WAV header can count.
constexpr uint64_t MaxDataBytes = std::numeric_limits<uint32_t>::max() - 36;

}  // namespace

WavFile::~WavFile() {
    std::string ignored;
    Close(ignored);
}

bool WavFile::Open(const std::string& path, std::string& error) {
    _file = std::fopen(path.c_str(), "wb");
    if (!_file) {
        error = "cannot write '" + path + "': " + std::strerror(errno);
        return false;
    }
    _path = path;
    _frames = 0;
    _failed = false;
    Header(0);
    return true;
}

void WavFile::Header(uint32_t dataBytes) {
    std::array<uint8_t, 44> h{};
    std::memcpy(&h[0], "RIFF", 4);
    Put32(&h[4], 36 + dataBytes);
    std::memcpy(&h[8], "WAVEfmt ", 8);
    Put32(&h[16], 16);
    Put16(&h[20], 1);  // PCM
    Put16(&h[22], 2);
    Put32(&h[24], AudioSampleRate);
    Put32(&h[28], AudioSampleRate * 2 * 2);
    Put16(&h[32], 4);
    Put16(&h[34], 16);
    std::memcpy(&h[36], "data", 4);
    Put32(&h[40], dataBytes);
    if (std::fwrite(h.data(), 1, h.size(), _file) != h.size()) _failed = true;
}

void WavFile::Write(const float* stereo, int32_t frames) {
    if (!_file || frames <= 0) return;
    // A run longer than a WAV file can count (over six hours) keeps its first six hours.
    const uint64_t room = MaxDataBytes / 4 - std::min(_frames, MaxDataBytes / 4);
    const int32_t taken = int32_t(std::min<uint64_t>(uint64_t(frames), room));
    std::array<int16_t, 1024> block{};
    for (int32_t done = 0; done < 2 * taken;) {
        const int32_t n = std::min<int32_t>(int32_t(block.size()), 2 * taken - done);
        for (int32_t i = 0; i < n; ++i) {
            const float s = std::clamp(stereo[done + i], -1.0f, 1.0f);
            block[size_t(i)] = int16_t(std::lround(s * 32767.0f));
        }
        if (std::fwrite(block.data(), sizeof(int16_t), size_t(n), _file) != size_t(n)) _failed = true;
        done += n;
    }
    _frames += uint64_t(taken);
}

bool WavFile::Close(std::string& error) {
    if (!_file) return true;
    if (std::fseek(_file, 0, SEEK_SET) == 0) Header(uint32_t(_frames * 4));
    else _failed = true;
    if (std::fclose(_file) != 0) _failed = true;
    _file = nullptr;
    if (_failed) error = "writing '" + _path + "' failed";
    return !_failed;
}

}  // namespace fw
