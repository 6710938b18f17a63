// Fence segments of the game scene (the shipped segment template): hits, the break, the repair's end
// and the tier change.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/DataContainer.h"
#include "core/GameSignals.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/GameSceneFixture.h"

namespace {

// Checks one fence segment of the loaded game scene as it takes hits, breaks, is repaired and
// changes tier. Damage goes straight into the segment's receiver, and tier changes arrive through
// the game-wide upgrade signal. State such as health, limit and collider is read at once, while
// the badge, shake and model scales are animated and need frames to settle. The stored hits left
// and the damage limit are separate values: an upgrade changes the limit, and a repair refills the
// hits from it.
class FenceSegment : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        LoadGame();
        segment = Segments().front();
        ASSERT_NE(segment, nullptr);
    }
    void Hit(int32_t times) {
        // No frame runs between these hits, so later ones land while the first may still be
        // shaking the segment; they count all the same.
        for (int32_t i = 0; i < times; ++i) segment->OnReceiveDamage();
    }
    glm::vec3 BadgeScale() const { return segment->canvas->transform().localScale; }

    WireArea* segment = nullptr;
};

}  // namespace

TEST_F(FenceSegment, BreaksOnExactlyTheLastHitAndIgnoresHitsWhileBroken) {
    const int32_t limit = wires->WireStabilityLevel1();
    ASSERT_EQ(segment->WireAreaData().damageLimit, limit);
    EXPECT_EQ(BadgeScale(), glm::vec3(0.0f)) << "the badge hides while the segment is whole";
    // Starts from a fully laid wire, so that the drop to 0.6 at the break is visible on both
    // meshes.
    segment->WireAreaData().wireData.SetGrow(0.75f);

    Hit(limit - 1);
    EXPECT_FALSE(segment->WireAreaData().isBroken);
    EXPECT_TRUE(segment->blockCollider->enabled());
    Hit(1);
    EXPECT_TRUE(segment->WireAreaData().isBroken);
    EXPECT_EQ(segment->WireHealth(), 0);
    EXPECT_TRUE(segment->IsInteractable());
    EXPECT_FALSE(segment->blockCollider->enabled());
    EXPECT_FLOAT_EQ(segment->WireAreaData().wireData.mesh1->material().GetFloat("_Grow"), 0.6f);
    EXPECT_FLOAT_EQ(segment->WireAreaData().wireData.mesh2->material().GetFloat("_Grow"), 0.6f);
    EXPECT_EQ(segment->requiredText->text, "x1");
    Frames(60);
    EXPECT_NEAR(BadgeScale().x, 0.01f, 1e-5f) << "the badge popped up to its designer size";

    // Lets the shake of the breaking hits run out, so that any shake seen afterwards could come
    // only from the extra hit.
    Frames(30);
    ASSERT_FALSE(segment->IsShaking());
    Hit(1);
    EXPECT_FALSE(segment->IsShaking()) << "a hit on a broken segment starts no shake";
    EXPECT_EQ(segment->WireHealth(), 0);
}

// Hits are counted even while a shake runs; just the animation is not restarted. The checks fall
// at 12 and 31 frames: a shake restarted by the second hit would last until about frame 42 and
// still be running at the end.
TEST_F(FenceSegment, AHitDuringAShakeStartsNoSecondOne) {
    Hit(1);
    EXPECT_TRUE(segment->IsShaking());
    Frames(12);
    Hit(1);
    EXPECT_EQ(segment->WireHealth(), wires->WireStabilityLevel1() - 2);
    Frames(19);
    EXPECT_FALSE(segment->IsShaking()) << "the first shake ended at 0.5 s and no other followed";
}

TEST_F(FenceSegment, TheRepairsEndMakesItWholeWithTheLimitOfItsLevel) {
    Hit(wires->WireStabilityLevel1());
    segment->OnInteraction();
    // Starting the repair already closes the segment to further interaction, though it stays
    // broken until OnFix.
    EXPECT_FALSE(segment->IsInteractable());
    segment->OnFix();
    EXPECT_FALSE(segment->WireAreaData().isBroken);
    EXPECT_FALSE(segment->IsInteractable());
    EXPECT_EQ(segment->WireHealth(), wires->WireStabilityLevel1());
    EXPECT_TRUE(segment->blockCollider->enabled());
    Frames(60);
    EXPECT_NEAR(BadgeScale().x, 0.0f, 1e-6f);
}

TEST_F(FenceSegment, ALevelChangeSwapsModelWireKindAndLimitButKeepsTheHitsLeft) {
    Hit(2);
    const int32_t left = segment->WireHealth();
    // With 3 stored beforehand, a label built from the old amount would read x3 and not the x1
    // expected below.
    segment->WireAreaData().fixData.amount = 3;
    segment->WireAreaData().wireData.SetGrow(0.75f);
    // The upgrade points the wire data at the new model's meshes, so the old mesh is kept here for
    // comparison.
    fw::MeshRenderer* tier1Wire = segment->WireAreaData().wireData.mesh1.Get();

    GameSignals::OnUpgradeGame.Invoke(2);
    EXPECT_EQ(segment->WireHealth(), left);
    EXPECT_EQ(segment->WireAreaData().damageLimit, wires->WireStabilityLevel2());
    EXPECT_EQ(segment->RequiredSource(), DataContainer::Instance()->WireLvl2());
    EXPECT_EQ(segment->requiredText->text, "x1");
    EXPECT_EQ(segment->requireImage->sprite, segment->sprites[1]);
    fw::MeshRenderer* tier2Wire = segment->WireAreaData().wireData.mesh1.Get();
    ASSERT_NE(tier2Wire, nullptr);
    EXPECT_NE(tier2Wire, tier1Wire);
    // Tiers count from 1 but the arrays from 0, so index 1 holds tier 2.
    EXPECT_TRUE(tier2Wire->transform().IsChildOf(segment->wireLevels[1]->transform()));
    EXPECT_FLOAT_EQ(tier2Wire->material().GetFloat("_Grow"), 0.75f) << "a laid wire stays laid on the new model";
    Frames(60);
    EXPECT_NEAR(segment->wireLevels[0]->transform().localScale.x, 0.0f, 1e-4f);
    EXPECT_NEAR(segment->wireLevels[1]->transform().localScale.x, 1.0f, 1e-4f);

    // The new limit shows at the next repair.
    Hit(left);
    // Using up the hits left breaks the segment despite the higher limit, and the repair then
    // fills it to the tier 2 value.
    segment->OnFix();
    EXPECT_EQ(segment->WireHealth(), wires->WireStabilityLevel2());
}

TEST_F(FenceSegment, ABrokenSegmentMovedOnKeepsTheNewModelsOwnLookAndLevelOneChangesNothing) {
    Hit(wires->WireStabilityLevel1());
    SourceData* wire = segment->RequiredSource();
    // The segment is already at level 1, so its wire kind, limit and bare look must come through
    // untouched.
    GameSignals::OnUpgradeGame.Invoke(1);
    EXPECT_EQ(segment->RequiredSource(), wire);
    EXPECT_EQ(segment->WireAreaData().damageLimit, wires->WireStabilityLevel1());
    EXPECT_FLOAT_EQ(segment->WireAreaData().wireData.Grow(), 0.6f);

    // Jumps from level 1 to 3, so an upgrade need not pass through level 2. Unlike a laid wire, a
    // broken one carries no growth over.
    GameSignals::OnUpgradeGame.Invoke(3);
    EXPECT_EQ(segment->WireAreaData().damageLimit, wires->WireStabilityLevel3());
    EXPECT_EQ(segment->RequiredSource(), DataContainer::Instance()->WireLvl3());
    EXPECT_FLOAT_EQ(segment->WireAreaData().wireData.Grow(), 0.6f) << "the bare look the fence's file gives";
}

// Two factories move the game's tier each on its own, so the tier can go back, and a second change can
// come while the first one's models are still scaling: whatever the order, one tier's model shows.
TEST_F(FenceSegment, EveryTierChangeLeavesExactlyTheReachedTiersModelShowing) {
    const struct {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> changes;  // level reached, frames until the next
        size_t shown;
    } cases[] = {
        {"back from 3 to 2", {{2, 90}, {3, 90}, {2, 90}}, 1},
        {"3 then 2 at once", {{3, 90}, {2, 90}}, 1},
        {"2 then 3 while the tier-2 model grows", {{2, 12}, {3, 90}}, 2},
        {"2, 3 and 2 again in a second", {{2, 20}, {3, 20}, {2, 90}}, 1},
        {"the same tier twice", {{2, 30}, {2, 90}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadGame();
        segment = Segments().front();
        for (const auto& [level, frames] : c.changes) {
            GameSignals::OnUpgradeGame.Invoke(level);
            Frames(frames);
        }
        ASSERT_EQ(segment->wireLevels.size(), 3u);
        for (size_t tier = 0; tier < 3; ++tier)
            EXPECT_NEAR(segment->wireLevels[tier]->transform().localScale.x, tier == c.shown ? 1.0f : 0.0f, 1e-4f)
                << "tier " << tier + 1 << "'s model";
    }
}
