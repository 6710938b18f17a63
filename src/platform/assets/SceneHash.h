#pragma once
// A short summary of a scene's state, to tell whether two runs ended the same: what a headless run
// prints at its end, and what the determinism tests pin.
//
// It covers what the scene file form holds (platform/assets/AssetWriter.h): every object's name, tag,
// layer and active flag, its transform, and its components' designer fields, in scene order. Numbers
// are rounded to Precision first, so that a difference below it is not one, while a change of physics
// order, of the draw order of Random or of the compiler's arithmetic that moves anything further shows.

#include <cstdint>
#include <string>

#include "platform/object/Scene.h"

namespace fw {

class SceneHash {
public:
    static constexpr double Precision = 1e-3;  // units, degrees, and every other number alike

    // FNV-1a (64 bits) of the rounded file form.
    static uint64_t Of(const Scene& scene);
    // 16 hex digits.
    static std::string Text(uint64_t hash);
};

}  // namespace fw
