#include "platform/physics/PhysicsWorldInternal.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace fw::physics {
namespace {

// The ground axis along which the colliders' boxes spread out most, so the sweep meets fewest of them.
int SweepAxis(const World& w) {
    double sum[2] = {0.0, 0.0};
    double squares[2] = {0.0, 0.0};
    for (const auto& e : w.colliders)
        for (int k = 0; k < 2; ++k) {
            const double center = 0.5 * double(e->boundsMin[k * 2] + e->boundsMax[k * 2]);
            sum[k] += center;
            squares[k] += center * center;
        }
    const double n = double(std::max<size_t>(w.colliders.size(), 1));
    const double spreadX = squares[0] / n - (sum[0] / n) * (sum[0] / n);
    const double spreadZ = squares[1] / n - (sum[1] / n) * (sum[1] / n);
    return spreadX >= spreadZ ? 0 : 2;
}

int32_t LayerOf(const ColliderEntry& e) { return e.layers ? std::countr_zero(e.layers) : Layers::Count; }

bool Before(const SweepKey& x, const SweepKey& y) {
    if (x.layer != y.layer) return x.layer < y.layer;
    return x.from != y.from ? x.from < y.from : x.index < y.index;
}

// Insertion sort, for an order that moved little since it was last sorted. It gives up past `budget`
// moves, leaving the keys in some order, so that a shuffled order costs no more than a full sort.
bool SortedFromNearlySorted(std::vector<SweepKey>& keys, size_t budget) {
    size_t moves = 0;
    for (size_t i = 1; i < keys.size(); ++i) {
        const SweepKey key = keys[i];
        size_t at = i;
        for (; at > 0 && Before(key, keys[at - 1]); --at) {
            keys[at] = keys[at - 1];
            if (++moves > budget) {
                keys[at - 1] = key;
                return false;
            }
        }
        keys[at] = key;
    }
    return true;
}

// Every collider by layer, then by where its box begins along `axis` (then by creation index: the
// order is total, so any sort gives the same one).
const std::vector<SweepKey>& SweepOrder(World& w, int axis) {
    std::vector<SweepKey>& order = w.sweepOrder;
    const bool fresh = w.sweepOrderMembership != w.membership || w.sweepOrderAxis != axis;
    if (fresh) {
        order.clear();
        for (const auto& e : w.colliders) order.push_back({0, 0.0f, e->index, e.get()});
        w.sweepOrderMembership = w.membership;
        w.sweepOrderAxis = axis;
    }
    for (SweepKey& key : order) {
        key.layer = LayerOf(*key.entry);
        key.from = key.entry->boundsMin[axis];
    }
    if (fresh || !SortedFromNearlySorted(order, 8 * order.size())) std::sort(order.begin(), order.end(), Before);
    return order;
}

}  // namespace

// The overlapping pairs of this step, in key order. The ground is cut into bands across the sweep axis,
// a couple of boxes wide; each box goes into the bands it covers, and within a band, sorted by layer and
// by where the boxes begin along the axis, each needs only look ahead at those of the layers it meets
// that begin before it ends. A pair is found in the first band the two share. A crowd then meets only its
// near neighbours, however many there are; most colliders move every step, so finding the pairs afresh
// costs less than keeping them.
std::vector<TriggerOverlap> CurrentOverlaps(World& w) {
    const int axis = SweepAxis(w);
    const int across = axis == 0 ? 2 : 0;
    constexpr int32_t MaxBands = 256;
    float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
    double extents = 0.0;
    for (const auto& e : w.colliders) {
        low = std::min(low, float(e->boundsMin[across]));
        high = std::max(high, float(e->boundsMax[across]));
        extents += double(e->boundsMax[across] - e->boundsMin[across]);
    }
    const float mean = w.colliders.empty() ? 1.0f : float(extents / double(w.colliders.size()));
    const float width = std::max({2.0f * mean, (high - low) / float(MaxBands), 1e-3f});
    const int32_t bands = std::clamp(int32_t((high - low) / width) + 1, 1, MaxBands);
    auto bandOf = [&](float at) { return std::clamp(int32_t((at - low) / width), 0, bands - 1); };

    // Counting sort of the boxes into their bands: the band starts, then each band's boxes, filled in the
    // sweep's order so that each band comes out in it, by layer and then along the axis.
    const std::vector<SweepKey>& order = SweepOrder(w, axis);
    std::vector<SweepBox>& sweep = w.sweep;
    std::vector<BandSpan>& spans = w.sweepSpans;
    std::vector<uint32_t>& starts = w.sweepStarts;
    sweep.clear();
    spans.clear();
    starts.assign(size_t(bands) + 1, 0);
    for (const SweepKey& key : order) {
        const ColliderEntry& e = *key.entry;
        const BandSpan span{bandOf(e.boundsMin[across]), bandOf(e.boundsMax[across])};
        spans.push_back(span);
        for (int32_t band = span.first; band <= span.last; ++band) ++starts[size_t(band) + 1];
    }
    for (int32_t band = 0; band < bands; ++band) starts[size_t(band) + 1] += starts[size_t(band)];
    sweep.resize(starts.back());
    std::vector<uint32_t>& fill = w.sweepFill;
    fill.assign(starts.begin(), starts.end() - 1);
    for (size_t i = 0; i < order.size(); ++i) {
        ColliderEntry* e = order[i].entry;
        const SweepBox box{e->boundsMin[axis], e->boundsMax[axis], e->boundsMin, e->boundsMax, e->mover, e->moving,
                           e->layers, e->meets, order[i].layer, e->trigger, spans[i].first, e};
        for (int32_t band = spans[i].first; band <= spans[i].last; ++band) sweep[fill[size_t(band)]++] = box;
    }

    std::vector<TriggerOverlap> now;
    // `a` began first along the axis (or at the same place, with the lower creation index).
    auto consider = [&](const SweepBox& a, const SweepBox& b, int32_t band) {
        if (std::max(a.firstBand, b.firstBand) != band) return;  // found in an earlier band
        // A trigger on one side, and only a moving collider sets a trigger off, never one moved by the
        // trigger's own mover.
        if (!(a.trigger || b.trigger) || !(a.moving || b.moving) || a.mover == b.mover) return;
        if (!TestAabbAgainstAabb2(a.min, a.max, b.min, b.max) || !Overlapping(w, *a.entry, *b.entry)) return;
        if (a.entry->index < b.entry->index) now.push_back({{a.entry->index, b.entry->index}, a.entry, b.entry});
        else now.push_back({{b.entry->index, a.entry->index}, b.entry, a.entry});
    };
    auto before = [](const SweepBox& x, const SweepBox& y) {
        return x.from != y.from ? x.from < y.from : x.entry->index < y.entry->index;
    };
    using Box = std::vector<SweepBox>::iterator;
    for (int32_t band = 0; band < bands; ++band) {
        const Box first = sweep.begin() + std::ptrdiff_t(starts[size_t(band)]);
        const Box last = sweep.begin() + std::ptrdiff_t(starts[size_t(band) + 1]);
        // The band is by layer, then along the axis: layers that do not meet are never swept against each
        // other, so a crowd on a layer that does not meet itself costs no pairs within it.
        std::vector<std::pair<Box, Box>>& layers = w.sweepLayers;
        layers.clear();
        for (Box at = first; at != last;) {
            Box end = at;
            while (end != last && end->layer == at->layer) ++end;
            if (at->layers) layers.emplace_back(at, end);  // a collider on no layer meets nothing
            at = end;
        }
        for (size_t p = 0; p < layers.size(); ++p)
            for (size_t q = p; q < layers.size(); ++q) {
                auto [x, xEnd] = layers[p];
                auto [y, yEnd] = layers[q];
                if (!(x->layers & y->meets)) continue;
                if (p == q) {
                    for (; x != xEnd; ++x)
                        for (Box k = x + 1; k != xEnd && k->from <= x->to; ++k) consider(*x, *k, band);
                    continue;
                }
                // Two layers: whichever box begins next looks ahead in the other layer's list.
                while (x != xEnd && y != yEnd) {
                    if (before(*x, *y)) {
                        for (Box k = y; k != yEnd && k->from <= x->to; ++k) consider(*x, *k, band);
                        ++x;
                    } else {
                        for (Box k = x; k != xEnd && k->from <= y->to; ++k) consider(*y, *k, band);
                        ++y;
                    }
                }
            }
    }
    std::sort(now.begin(), now.end(), [](const TriggerOverlap& x, const TriggerOverlap& y) { return x.key < y.key; });
    std::erase_if(w.convexResults, [&w](const auto& entry) { return entry.second.testedStep != w.steps; });
    // A pair no longer tested has no use for its algorithm.
    std::erase_if(w.meshTests, [&w](auto& entry) {
        if (entry.second.testedStep == w.steps) return false;
        w.Free(entry.second.algorithm);
        return true;
    });
    return now;
}

}  // namespace fw::physics
