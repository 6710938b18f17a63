/*
 * Checks the level lookups of DataContainer against a small scene that holds the tier records. The
 * fixture loads that scene from text through a registered builder, and the test then reaches the
 * container through its static instance.
 */
#include <gtest/gtest.h>

#include "core/DataContainer.h"
#include "platform/assets/SceneFile.h"
#include "support/EngineFixture.h"
#include "support/TierDataScene.h"

namespace {

class DataContainerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        fw::SceneManager::RegisterBuilder("tiers", [](fw::Scene& built) {
            // Problems in the scene text are reported here, with their messages, rather than
            // surfacing later as null records.
            const fw::AssetProblems problems = fw::LoadSceneText(TierDataScene, "tiers-test", built);
            EXPECT_TRUE(problems.empty()) << fw::JoinProblems(problems);
        });
        fw::SceneManager::LoadSceneNow("tiers");
        ASSERT_NE(DataContainer::Instance(), nullptr);
    }
};

}  // namespace

TEST_F(DataContainerTest, EachKindIsLookedUpByLevelAndOnlyTiersOneToThreeExist) {
    const DataContainer& d = *DataContainer::Instance();
    for (int32_t level : {1, 2, 3}) {
        SCOPED_TRACE(level);
        ASSERT_NE(d.FactorieDataForLevel(level), nullptr);
        EXPECT_EQ(d.FactorieDataForLevel(level)->level, level);
        ASSERT_NE(d.CapacityForLevel(level), nullptr);
        EXPECT_EQ(d.CapacityForLevel(level)->level, level);
    }
    // Sources and wires are compared by address with their per-tier getters, so a lookup has to
    // return the very same record and not an equal one.
    EXPECT_EQ(d.SourceForLevel(1), d.SourceLvl1());
    EXPECT_EQ(d.SourceForLevel(2), d.SourceLvl2());
    EXPECT_EQ(d.SourceForLevel(3), d.SourceLvl3());
    EXPECT_EQ(d.WireForLevel(1), d.WireLvl1());
    EXPECT_EQ(d.WireForLevel(2), d.WireLvl2());
    EXPECT_EQ(d.WireForLevel(3), d.WireLvl3());
    // Both kinds are looked up by the same level number, so this makes sure they do not share a
    // record.
    EXPECT_NE(d.SourceForLevel(2), d.WireForLevel(2));
    // Just below, just above and negative: levels outside 1 to 3 give null instead of the nearest
    // tier.
    for (int32_t level : {0, 4, -1}) {
        EXPECT_EQ(d.SourceForLevel(level), nullptr);
        EXPECT_EQ(d.FactorieDataForLevel(level), nullptr);
    }
    EXPECT_FALSE(DataContainer::IsUpgradeTier(1));
    EXPECT_TRUE(DataContainer::IsUpgradeTier(2));
    EXPECT_TRUE(DataContainer::IsUpgradeTier(3));
    EXPECT_FALSE(DataContainer::IsUpgradeTier(4));
}
