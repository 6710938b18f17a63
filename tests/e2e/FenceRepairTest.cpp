// A broken fence segment repaired as a player does it on the game scene: after the opening walk the
// player walks into the broken segment with two spools of its wire on its back, the repair walk runs
// by itself, and exactly one spool is spent.

#include <gtest/gtest.h>

#include "core/DataContainer.h"
#include "core/GameManager.h"
#include "core/SourceData.h"
#include "movement/MoveBase.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/physics/Collider.h"
#include "resources/Source.h"
#include "support/GameSceneFixture.h"
#include "wires/WireDebug.h"

namespace {

using Main::Scripts::GamePlay::SourceSystem::Source;

class FenceRepair : public GameSceneFixture {
protected:
    // A spool of the segment's wire straight onto the player's back.
    void GiveSpool(const SourceData& wire) {
        ASSERT_TRUE(wire.prefab);
        fw::GameObject& spool = fw::Instantiate(*wire.prefab, player->transform().position() + glm::vec3(0, 3, 0),
                                                glm::quat(1, 0, 0, 0));
        Source* source = spool.GetComponent<Source>();
        ASSERT_NE(source, nullptr);
        player->OnReceiveStackElement(*source);
    }
    int32_t Spools(SourceTypes type) const {
        int32_t count = 0;
        for (const fw::Ref<Source>& item : player->stacks)
            if (item && item->Data() && item->Data()->type == type) ++count;
        return count;
    }
};

}  // namespace

TEST_F(FenceRepair, WalkingIntoABrokenSegmentWithTwoSpoolsSpendsOneAndMakesItWhole) {
    LoadGame();
    StartGame();
    WalkOpeningRoute();
    ASSERT_TRUE(player->GetComponent<MoveBase>()->enabled()) << "free movement after the opening walk";

    WireArea* segment = Main::Scripts::GamePlay::WireSystem::WireDebug::BreakFirstWholeSegment();
    ASSERT_NE(segment, nullptr);
    EXPECT_EQ(segment, Segments().front());
    ASSERT_TRUE(segment->WireAreaData().isBroken);
    EXPECT_FALSE(segment->blockCollider->enabled());
    const SourceData& wire = *segment->RequiredSource();
    GiveSpool(wire);
    GiveSpool(wire);
    Frames(40);
    ASSERT_EQ(Spools(wire.type), 2);

    // The walk ended where the segment begins: step into the base, then back into the segment.
    const glm::vec3 inside(0.0f, 0.0f, 0.0f);
    ASSERT_TRUE(WalkTowards([&] { return inside; },
                            [&] { return glm::length(player->transform().position() - segment->transform().position()) > 4.0f; }));
    const glm::vec3 into = segment->WireAreaData().startPosition->position();
    ASSERT_TRUE(WalkTowards([&] { return into; }, [&] { return walk->IsWalking(); })) << "the repair never started";
    LiftFinger();
    EXPECT_EQ(Spools(wire.type), 1) << "one spool is spent at the start of the repair";
    EXPECT_FALSE(segment->IsInteractable());
    EXPECT_FALSE(player->GetComponent<MoveBase>()->enabled());

    // 1 s to the start point, 2.15 s along the segment, with the finger lifted.
    for (int32_t frame = 0; frame < 4 * 60 && walk->IsWalking(); ++frame) Frames(1);
    EXPECT_FALSE(walk->IsWalking());
    EXPECT_FALSE(segment->WireAreaData().isBroken);
    EXPECT_TRUE(segment->blockCollider->enabled());
    EXPECT_FALSE(segment->blockCollider->isTrigger);
    EXPECT_EQ(segment->WireHealth(), wires->WireStabilityLevel1());
    EXPECT_FLOAT_EQ(segment->WireAreaData().wireData.Grow(), 0.75f);
    EXPECT_TRUE(player->GetComponent<MoveBase>()->enabled());
    EXPECT_LT(glm::length(player->transform().position() - segment->WireAreaData().endPosition->position()), 1e-3f);
    Frames(60);
    EXPECT_EQ(Spools(wire.type), 1);
}

TEST_F(FenceRepair, AWireOfAnotherKindRepairsNothingAndASecondEntryDuringARepairSpendsNoMore) {
    LoadGame();
    WireArea* segment = Main::Scripts::GamePlay::WireSystem::WireDebug::BreakFirstWholeSegment();
    ASSERT_NE(segment, nullptr);
    DataContainer* data = DataContainer::Instance();
    GiveSpool(*data->WireLvl2());
    player->OnWireAround(*segment);
    EXPECT_FALSE(walk->IsWalking());
    EXPECT_TRUE(segment->IsInteractable());
    EXPECT_EQ(Spools(data->WireLvl2()->type), 1);

    GiveSpool(*data->WireLvl1());
    GiveSpool(*data->WireLvl1());
    player->OnWireAround(*segment);
    player->OnWireAround(*segment);
    EXPECT_TRUE(walk->IsWalking());
    EXPECT_EQ(Spools(data->WireLvl1()->type), 1);
    EXPECT_EQ(Spools(data->WireLvl2()->type), 1);
}

// Two neighbouring gaps meet at a joint, and walking into it starts both repairs at once: the walks run
// one after the other, the whole of each, and free movement waits for the last one.
TEST_F(FenceRepair, TwoRepairsAskedForAtOnceWalkOneAfterTheOtherWithTheMoverOffUntilTheLast) {
    LoadGame();
    StartGame();
    WalkOpeningRoute();
    WireArea* first = Segments()[0];
    WireArea* second = Segments()[1];
    for (WireArea* segment : {first, second})
        while (segment->WireHealth() > 0) segment->OnReceiveDamage();
    const SourceData& wire = *first->RequiredSource();
    ASSERT_EQ(second->RequiredSource(), &wire);
    GiveSpool(wire);
    GiveSpool(wire);
    Frames(40);
    ASSERT_EQ(Spools(wire.type), 2);

    // Straight at the joint from inside the base.
    const glm::vec3 joint = (first->transform().position() + second->transform().position()) * 0.5f;
    const glm::vec3 walked = (first->WireAreaData().startPosition->position() +
                              first->WireAreaData().endPosition->position()) * 0.5f;
    const glm::vec3 inward = glm::normalize(glm::vec3(walked.x, 0.0f, walked.z) -
                                            glm::vec3(first->transform().position().x, 0.0f,
                                                      first->transform().position().z));
    const glm::vec3 below = joint + inward * 4.0f;
    ASSERT_TRUE(WalkTowards([&] { return below; },
                            [&] { return glm::length(player->transform().position() - below) < 0.1f; }));
    ASSERT_TRUE(WalkTowards([&] { return joint; }, [&] { return walk->IsWalking(); })) << "no repair started";
    LiftFinger();
    ASSERT_FALSE(first->IsInteractable());
    ASSERT_FALSE(second->IsInteractable()) << "the joint asked for both repairs";
    EXPECT_EQ(Spools(wire.type), 0) << "one spool per segment repaired";

    MoveBase* mover = player->GetComponent<MoveBase>();
    WireArea* lastMended = nullptr;
    // Two walks of 1 s to the start point and 2.15 s along the segment, back to back.
    int32_t frames = 0;
    for (; frames < 8 * 60 && (first->WireAreaData().isBroken || second->WireAreaData().isBroken); ++frames) {
        ASSERT_FALSE(mover->enabled()) << "free movement came back " << frames << " frames into the repairs";
        ASSERT_TRUE(walk->IsWalking()) << "the walk was reported over " << frames << " frames into the repairs";
        Frames(1);
        for (WireArea* segment : {first, second})
            if (!segment->WireAreaData().isBroken && lastMended != segment) lastMended = segment;
    }
    EXPECT_NEAR(float(frames), 2.0f * (60.0f + 129.0f), 3.0f) << "the walks ran side by side, pulling at the player";
    EXPECT_FALSE(walk->IsWalking());
    EXPECT_TRUE(mover->enabled());
    for (WireArea* segment : {first, second}) {
        EXPECT_FALSE(segment->WireAreaData().isBroken);
        EXPECT_FLOAT_EQ(segment->WireAreaData().wireData.Grow(), 0.75f);
    }
    ASSERT_NE(lastMended, nullptr);
    EXPECT_LT(glm::length(player->transform().position() - lastMended->WireAreaData().endPosition->position()), 1e-3f)
        << "the last walk ran its whole length";
}
