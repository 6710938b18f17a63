#pragma once
// The one seedable random generator of the game. Draw order is part of behaviour: every caller draws
// in the order its rules give, so a seed replays a level exactly. The mapping from raw bits to ranges is
// our own (std distributions differ between standard libraries).

#include <cstdint>

namespace fw {

class Random {
public:
    static void InitState(uint32_t seed);
    static uint32_t seed();
    // Integer in [a, b); a when b <= a.
    static int32_t Range(int32_t a, int32_t b);
    // Float in [a, b] (either order).
    static float Range(float a, float b);
    // Float in [0, 1].
    static float Value();

private:
    static uint32_t Next();
};

}  // namespace fw
