#pragma once
// Engine-internal: the trigger overlaps reported as entered, by pair of colliders.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/object/Object.h"

namespace fw {
class Collider;
}

namespace fw::physics {

using PairKey = std::pair<uint64_t, uint64_t>;  // creation indexes, lower first

struct PairState {
    Ref<Collider> a;  // the lower creation index
    Ref<Collider> b;
    bool toldA = false;  // a's side has had its enter
    bool toldB = false;
    uint64_t seenStep = 0;  // the last step that found the pair overlapping
};

enum class TriggerPhase { Enter, Stay, Exit };

struct TriggerEvent {
    TriggerPhase phase;
    PairKey key;
    Ref<Collider> a;
    Ref<Collider> b;
    uint32_t epochA = 0;
    uint32_t epochB = 0;
};

// The overlaps reported as entered, by pair. A busy step looks every overlapping pair up several times,
// so the table is flat (open addressing, linear probing): no allocation and few cache lines per lookup.
// Its order means nothing; whoever needs creation order sorts by key.
class PairTable {
public:
    PairState* Find(const PairKey& key) {
        const size_t at = Locate(key);
        return at == NotFound ? nullptr : &_slots[at].state;
    }
    bool Contains(const PairKey& key) const { return Locate(key) != NotFound; }
    // The key must not be in the table yet.
    void Insert(const PairKey& key, const PairState& state) {
        if ((_count + 1) * 2 > _slots.size()) Grow();
        size_t at = Home(key);
        while (_slots[at].used) at = Next(at);
        _slots[at] = {key, state, true};
        ++_count;
    }
    // Removes the pair and hands back its state.
    std::optional<PairState> Take(const PairKey& key) {
        const size_t at = Locate(key);
        if (at == NotFound) return std::nullopt;
        PairState state = _slots[at].state;
        EraseAt(at);
        return state;
    }
    template <class F> void ForEach(F&& visit) const {
        for (const Slot& slot : _slots)
            if (slot.used) visit(slot.key, slot.state);
    }
    void Clear() {
        _slots.clear();
        _count = 0;
    }

private:
    struct Slot {
        PairKey key;
        PairState state;
        bool used = false;
    };
    static constexpr size_t NotFound = ~size_t(0);

    size_t Home(const PairKey& key) const {
        uint64_t h = key.first * 0x9E3779B97F4A7C15ull ^ key.second;
        h ^= h >> 32;
        h *= 0xD6E8FEB86659FD93ull;
        h ^= h >> 32;
        return size_t(h) & (_slots.size() - 1);
    }
    size_t Next(size_t at) const { return (at + 1) & (_slots.size() - 1); }
    size_t Locate(const PairKey& key) const {
        if (_slots.empty()) return NotFound;
        for (size_t at = Home(key); _slots[at].used; at = Next(at))
            if (_slots[at].key == key) return at;
        return NotFound;
    }
    // Shifts the pairs that follow back into the hole, so that no probe sequence is broken by it.
    void EraseAt(size_t hole) {
        for (size_t at = Next(hole); _slots[at].used; at = Next(at)) {
            const size_t home = Home(_slots[at].key);
            if (((at - home) & (_slots.size() - 1)) >= ((at - hole) & (_slots.size() - 1))) {
                _slots[hole] = _slots[at];
                hole = at;
            }
        }
        _slots[hole].used = false;
        --_count;
    }
    void Grow() {
        std::vector<Slot> old = std::move(_slots);
        _slots.assign(std::max<size_t>(64, old.size() * 2), Slot{});
        _count = 0;
        for (const Slot& slot : old)
            if (slot.used) Insert(slot.key, slot.state);
    }

    std::vector<Slot> _slots;  // a power of two long
    size_t _count = 0;
};

}  // namespace fw::physics
