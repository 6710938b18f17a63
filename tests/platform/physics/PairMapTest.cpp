#include <gtest/gtest.h>

#include <cstdint>

#include "platform/physics/PairTable.h"

namespace fw::test {
namespace {

using physics::PairKey;
using physics::PairMap;

// Keys chosen so that many share a home slot: what is kept or taken must leave every other key findable.
PairKey KeyOf(uint64_t i) { return {i % 7, 1000 + i / 7}; }

TEST(PairMapTest, KeepsAndTakesPairsWithoutLosingTheOthersAcrossGrowth) {
    PairMap<int> map;
    constexpr uint64_t Count = 500;
    for (uint64_t i = 0; i < Count; ++i) map[KeyOf(i)] = int(i);
    for (uint64_t i = 0; i < Count; ++i) ASSERT_EQ(map[KeyOf(i)], int(i)) << i;

    map.KeepIf([](const PairKey&, int value) { return value % 3 != 0; });
    for (uint64_t i = 0; i < Count; i += 5) EXPECT_EQ(map.Take(KeyOf(i)).has_value(), i % 3 != 0) << i;
    for (uint64_t i = 0; i < Count; ++i) {
        const int* found = map.Find(KeyOf(i));
        const bool kept = i % 3 != 0 && i % 5 != 0;
        ASSERT_EQ(found != nullptr, kept) << i;
        if (kept) {
            EXPECT_EQ(*found, int(i));
        }
    }

    // A key asked for anew starts from a fresh state, and keeping none empties the table.
    EXPECT_EQ(map[KeyOf(0)], 0);
    map[KeyOf(0)] = 7;
    EXPECT_EQ(map[KeyOf(0)], 7);
    map.KeepIf([](const PairKey&, int) { return false; });
    int seen = 0;
    map.ForEach([&](const PairKey&, int) { ++seen; });
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(map.Find(KeyOf(1)), nullptr);
}

}  // namespace
}  // namespace fw::test
