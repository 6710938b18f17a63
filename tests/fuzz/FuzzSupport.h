#pragma once
// What the fuzz targets share. Each target feeds arbitrary bytes to one loader; any crash, hang,
// sanitizer report or failed assert is a bug, since bad input must only ever give problems. Every crash
// found becomes a file under assets/broken/ or a test.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

#include "platform/log/Log.h"

namespace fw::fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// Problems are logged on every input; a fuzzer printing them would spend its time writing.
inline void SilenceLog() {
    static const bool silenced = [] {
        Log::SetSink([](LogLevel, std::string_view) {});
        return true;
    }();
    (void)silenced;
}

// A folder of this process's own for files the loader reads, emptied for each input. In memory where
// the machine has /dev/shm: the preference store syncs every write, which on a disk costs most of a run.
inline const std::filesystem::path& ScratchDir() {
    static const std::filesystem::path dir = [] {
        std::error_code error;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::filesystem::path d = base / ("fw-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    // Registered after `dir` is made, so it runs while `dir` still exists.
    static const bool removedAtExit = std::atexit([] {
        std::error_code error;
        std::filesystem::remove_all(ScratchDir(), error);
    }) == 0;
    (void)removedAtExit;
    return dir;
}

inline void EmptyScratchDir() {
    for (const auto& entry : std::filesystem::directory_iterator(ScratchDir())) std::filesystem::remove_all(entry.path());
}

}  // namespace fw::fuzz
