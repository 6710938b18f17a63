#pragma once
// The soak: one process plays level after level (the autoplay player taps NEXT after a win and RETRY
// after a loss) while this watches for what a level leaves behind. Each level is sampled once, just
// after its scene has loaded and before anything of it has started: the engine's live objects, the
// scene's game objects, the tweens, delayed calls and timed routines still to run, the resident memory
// and the heap in use.
//
// Flat means two things. A layout's start does not depend on what was played before it, so every start
// of a layout counts exactly the objects, tweens, delayed calls and routines of its first start. And
// once the first levels have warmed up (caches filled, the allocator grown to its working size), the
// resident memory and the heap stay within a small bound of what they were at the end of the warm-up.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fw {
class Scene;
}

struct LevelSample {
    int32_t layout = -1;
    size_t objects = 0;       // every live engine object: game objects, components, assets
    size_t sceneObjects = 0;  // the scene's game objects, children included
    size_t tweens = 0;        // tweens and delayed calls
    size_t delayedCalls = 0;
    size_t routines = 0;
    size_t residentBytes = 0;
    size_t heapBytes = 0;  // 0 where the C library cannot tell

    // Now, for the scene that has just loaded with the given layout.
    static LevelSample Take(const fw::Scene& scene, int32_t layout);
};

// A level starts with about 30 MiB resident and 7 MiB of heap in use, and both settle once every layout
// has been played; what a level would leave behind shows against these over the fifty of `./run soak`.
// The heap is the measure of a leak: it stays within 0.1 MiB over fifty levels. The resident size swings
// between two values some 4 MiB apart from level to level, as the allocator keeps or returns freed pages,
// so its bound leaves room for that swing.
struct SoakBounds {
    // Levels played before the memory is compared, at least one.
    int warmUpLevels = 3;
    size_t residentGrowth = 8u << 20;
    size_t heapGrowth = 1u << 20;
};

// What is not flat in `samples` (one per level, in play order), one line each; none when all is flat.
std::vector<std::string> SoakFaults(const std::vector<LevelSample>& samples, const SoakBounds& bounds);

class LevelSoak {
public:
    explicit LevelSoak(int levels, SoakBounds bounds = {}) : _levels(levels), _bounds(bounds) {}

    // Just after a level's scene has loaded.
    void LevelLoaded(const fw::Scene& scene, int32_t layout);
    // When the level's result shows: the line that tells the level.
    std::string LevelEnded(const std::string& result, double secondsOfPlay);
    bool Done() const { return _ended >= _levels; }
    int LevelsEnded() const { return _ended; }

    // The verdict after the levels, its first line saying "flat" or "NOT FLAT"; Flat() says which.
    std::string Verdict() const;
    bool Flat() const { return SoakFaults(_samples, _bounds).empty(); }

private:
    int _levels;
    SoakBounds _bounds;
    int _ended = 0;
    std::vector<LevelSample> _samples;
};
