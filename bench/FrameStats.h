#pragma once
// What the frame-timed workloads report: nearest-rank percentiles and the peak resident memory.

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace fw::bench {

// Nearest rank: the smallest sample with at least p percent of the samples at or below it.
inline double Percentile(const std::vector<double>& sorted, double percent) {
    const auto rank = size_t(std::ceil(percent / 100.0 * double(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

// Peak resident memory of the process; Linux reports ru_maxrss in kilobytes.
inline double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

}  // namespace fw::bench
