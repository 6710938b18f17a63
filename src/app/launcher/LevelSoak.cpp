/*
 * Turns per-level samples into a pass or fail report. LevelLoaded takes a sample and appends it to
 * _samples; LevelEnded counts the level and prints that sample; Verdict and Flat run SoakFaults
 * over the whole list. Counts must match exactly between starts of one layout, while memory is
 * held to a bound above the last warm-up level. A zero memory reading stands for "not measured"
 * when it is the baseline, and then no growth is worked out.
 */
#include "app/launcher/LevelSoak.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include <fmt/format.h>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/object/Scene.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Tween.h"

namespace {

// Counts the object itself too, so a root with two childless children gives 3.
size_t CountObjects(const fw::Transform& at) {
    size_t count = 1;
    for (int i = 0; i < at.childCount(); ++i) count += CountObjects(*at.GetChild(i));
    return count;
}

// The second field of /proc/self/statm: pages resident now.
size_t ResidentBytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    // The first field is read only to get past it. The second is in pages, so 7680 pages of 4096
    // bytes make 30 MiB.
    unsigned long size = 0, resident = 0;
    const bool read = std::fscanf(statm, "%lu %lu", &size, &resident) == 2;
    std::fclose(statm);
    return read ? size_t(resident) * size_t(sysconf(_SC_PAGESIZE)) : 0;
}

// Bytes handed out by malloc and not freed: the live allocations, whatever the pages hold.
size_t HeapBytes() {
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    // Large blocks that malloc maps on their own are missing from uordblks; hblkhd adds them.
    return info.uordblks + info.hblkhd;
#else
    // A zero baseline makes GrowthAfterWarmUp return nothing, so the heap is neither judged nor
    // mentioned in the verdict.
    return 0;
#endif
}

double MiB(size_t bytes) { return double(bytes) / double(1u << 20); }

// The counts that must match exactly. Memory stays out of this table because it may vary within
// its bounds.
const struct {
    const char* what;
    size_t LevelSample::*field;
} Counts[] = {
    {"live objects", &LevelSample::objects},
    {"game objects in the scene", &LevelSample::sceneObjects},
    {"tweens and delayed calls", &LevelSample::tweens},
    {"delayed calls", &LevelSample::delayedCalls},
    {"routines", &LevelSample::routines},
};

struct Growth {
    size_t most = 0;
    size_t level = 0;  // index of the sample with the most
};

// Measures the highest rise above the last warm-up sample. With warmUp 3 and samples of 30, 31,
// 32, 34 and 33 MiB, the base is 32 and the result is 2 MiB at index 3. Nothing is returned
// without a sample past the warm-up or with a zero base. warmUp must be at least 1, or the index
// warmUp - 1 wraps around.
std::optional<Growth> GrowthAfterWarmUp(const std::vector<LevelSample>& samples, size_t warmUp,
                                        size_t LevelSample::*field) {
    if (samples.size() <= warmUp || samples[warmUp - 1].*field == 0) return std::nullopt;
    const size_t base = samples[warmUp - 1].*field;
    Growth growth;
    for (size_t i = warmUp; i < samples.size(); ++i) {
        const size_t now = samples[i].*field;
        // The sizes are unsigned, so now > base has to be tested before subtracting. Of equal
        // peaks the earliest is kept; if nothing rises above the base, the growth stays zero.
        if (now > base && now - base > growth.most) growth = {now - base, i};
    }
    return growth;
}

std::string Levels(int count) { return fmt::format("{} level{}", count, count == 1 ? "" : "s"); }

// Raises zero and negative settings to 1, as GrowthAfterWarmUp needs a sample to use as its base.
size_t WarmUp(const SoakBounds& bounds) { return size_t(std::max(1, bounds.warmUpLevels)); }

}  // namespace

LevelSample LevelSample::Take(const fw::Scene& scene, int32_t layout) {
    LevelSample sample;
    sample.layout = layout;
    sample.objects = fw::Object::LiveCount();
    for (const auto& root : scene.roots()) sample.sceneObjects += CountObjects(root->transform());
    sample.tweens = size_t(fw::Tweens::ActiveCount());
    sample.delayedCalls = size_t(fw::Tweens::DelayedCallCount());
    sample.routines = size_t(fw::Routines::RunningCount());
    sample.residentBytes = ResidentBytes();
    sample.heapBytes = HeapBytes();
    return sample;
}

std::vector<std::string> SoakFaults(const std::vector<LevelSample>& samples, const SoakBounds& bounds) {
    std::vector<std::string> faults;
    for (size_t i = 0; i < samples.size(); ++i) {
        // Searches only the samples before i, so reaching the end of that range means this is the
        // layout's first start. For layouts 0, 1, 0 the third sample is compared with the first,
        // and the other two have nothing to match.
        const auto first = std::find_if(samples.begin(), samples.begin() + long(i),
                                        [&](const LevelSample& s) { return s.layout == samples[i].layout; });
        if (first == samples.begin() + long(i)) continue;
        for (const auto& count : Counts)
            if (samples[i].*count.field != (*first).*count.field)
                faults.push_back(fmt::format("level {} (layout {}) starts with {} {}, level {} (the same layout) with {}",
                                             i + 1, samples[i].layout, samples[i].*count.field, count.what,
                                             first - samples.begin() + 1, (*first).*count.field));
    }
    const size_t warmUp = WarmUp(bounds);
    const struct {
        const char* what;
        size_t LevelSample::*field;
        size_t bound;
    } memories[] = {{"resident memory", &LevelSample::residentBytes, bounds.residentGrowth},
                    {"heap in use", &LevelSample::heapBytes, bounds.heapGrowth}};
    for (const auto& memory : memories) {
        const std::optional<Growth> growth = GrowthAfterWarmUp(samples, warmUp, memory.field);
        // Growth equal to the bound still passes. In the message warmUp is already the base
        // level's number counted from one, while growth->level is an index and needs the + 1.
        if (growth && growth->most > memory.bound)
            faults.push_back(fmt::format("{} grew by {:.1f} MiB from level {} to level {}, more than {:.1f} MiB",
                                         memory.what, MiB(growth->most), warmUp, growth->level + 1, MiB(memory.bound)));
    }
    return faults;
}

void LevelSoak::LevelLoaded(const fw::Scene& scene, int32_t layout) {
    _samples.push_back(LevelSample::Take(scene, layout));
}

// LevelLoaded must have run before this, since the last sample is read without a check. The
// figures are those of the level's start, not of its end.
std::string LevelSoak::LevelEnded(const std::string& result, double secondsOfPlay) {
    ++_ended;
    const LevelSample& s = _samples.back();
    return fmt::format("level {:2d} (layout {}): {} after {:5.1f} s | at its start: {} live objects, {} in the "
                       "scene, {} tweens and delayed calls ({} delayed calls), {} routines, resident {:.1f} MiB, "
                       "heap {:.1f} MiB",
                       _ended, s.layout, result, secondsOfPlay, s.objects, s.sceneObjects, s.tweens, s.delayedCalls,
                       s.routines, MiB(s.residentBytes), MiB(s.heapBytes));
}

std::string LevelSoak::Verdict() const {
    const std::vector<std::string> faults = SoakFaults(_samples, _bounds);
    const size_t warmUp = WarmUp(_bounds);
    std::string verdict;
    if (faults.empty()) {
        verdict = fmt::format("soak: flat over {}: every start of a layout counts the same", Levels(_ended));
        // Worked out again because SoakFaults reports only growth beyond the bounds, while a flat
        // verdict also tells how much there was.
        const std::optional<Growth> resident = GrowthAfterWarmUp(_samples, warmUp, &LevelSample::residentBytes);
        const std::optional<Growth> heap = GrowthAfterWarmUp(_samples, warmUp, &LevelSample::heapBytes);
        if (resident)
            verdict += fmt::format(", and after {} levels of warm-up the resident memory grew by at most {:.2f} MiB", warmUp,
                                   MiB(resident->most));
        if (heap) verdict += fmt::format(", the heap by at most {:.2f} MiB", MiB(heap->most));
        // With a warm-up of 3, the fourth level is the first that can be compared, so this says
        // "fewer than 4 levels".
        if (!resident) verdict += fmt::format("; the memory is not judged in fewer than {}", Levels(int(warmUp) + 1));
        return verdict;
    }
    verdict = fmt::format("soak: NOT FLAT over {}:", Levels(_ended));
    for (const std::string& fault : faults) verdict += "\n  " + fault;
    return verdict;
}
