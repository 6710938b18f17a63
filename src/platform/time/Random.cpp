#include "platform/time/Random.h"

#include <random>

namespace fw {
namespace {

struct State {
    uint32_t seed = 1;
    std::mt19937 engine{1};  // mt19937's sequence is fixed by the standard: the same on every platform
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void Random::InitState(uint32_t seed) {
    state().seed = seed;
    state().engine.seed(seed);
}

uint32_t Random::seed() { return state().seed; }

uint32_t Random::Next() { return static_cast<uint32_t>(state().engine()); }

int32_t Random::Range(int32_t a, int32_t b) {
    if (b <= a) return a;
    const uint64_t span = uint64_t(int64_t(b) - int64_t(a));
    // Rejection keeps every value equally likely.
    const uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
    uint64_t r;
    do r = Next();
    while (r >= limit);
    return static_cast<int32_t>(int64_t(a) + int64_t(r % span));
}

float Random::Value() {
    // 24 bits: every value is exact in a float, and both ends can come up.
    return float(Next() >> 8) / float((1u << 24) - 1);
}

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

}  // namespace fw
