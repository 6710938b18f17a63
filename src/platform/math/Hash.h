#pragma once
// FNV-1a, 64 bits: a short, stable summary of bytes (a scene's state, a file's content), the same on
// every machine and build. Not for anything an adversary chooses.

#include <cstdint>
#include <string_view>

namespace fw {

inline uint64_t Fnv1a(std::string_view bytes) {
    uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash ^= uint8_t(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace fw
