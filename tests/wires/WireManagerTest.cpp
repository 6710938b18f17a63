// The wire manager of the game scene: growth along the opening walk, one segment at a time, growth of
// one repaired segment, and the barriers turned solid.

#include <gtest/gtest.h>

#include "platform/physics/Collider.h"
#include "support/GameSceneFixture.h"

namespace {

// Checks how the wire manager turns a progress value into wire growth, for the whole fence and for
// one segment, and how it makes the barriers solid. The list is cut to four segments so that the
// expected index and growth can be worked out by hand. Each starts at 0.5, below the bare value of
// 0.6, so an untouched segment stands out from one set to its minimum.
class WireGrowth : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        LoadGame();
        // A copy is needed because a vector must not be assigned from iterators into itself.
        std::vector<fw::Ref<WireArea>> all = wires->wires;
        ASSERT_GE(all.size(), 4u);
        wires->wires.assign(all.begin(), all.begin() + 4);
        for (const fw::Ref<WireArea>& segment : wires->wires) segment->WireAreaData().wireData.SetGrow(0.5f);
    }
    float GrowOf(size_t index) const { return wires->wires[index]->WireAreaData().wireData.Grow(); }
};

}  // namespace

// Progress is spread over four segments: 0.3 times 4 is 1.2, so segment 1 is 0.2 of the way from
// 0.6 to 0.735, or 0.627. Values outside 0 to 1 stop at the start of the first segment or the end
// of the last.
TEST_F(WireGrowth, TheOpeningProgressGrowsOnlyTheSegmentItHasReached) {
    const struct {
        float progress;
        size_t segment;
        float grow;
    } cases[] = {
        {0.0f, 0, 0.6f},
        {0.3f, 1, 0.6f + 0.135f * 0.2f},
        {1.035f, 3, 0.735f},
        {-0.2f, 0, 0.6f},
        {5.0f, 3, 0.735f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        for (const fw::Ref<WireArea>& segment : wires->wires) segment->WireAreaData().wireData.SetGrow(0.5f);
        wires->ProcessWires(c.progress);
        for (size_t i = 0; i < 4; ++i) {
            const float expected = i == c.segment ? c.grow : 0.5f;
            EXPECT_NEAR(GrowOf(i), expected, 1e-5f) << "segment " << i;
            EXPECT_NEAR(wires->wires[i]->WireAreaData().wireData.mesh2->material().GetFloat("_Grow"), expected, 1e-5f);
        }
    }
}

TEST_F(WireGrowth, ARepairProgressGrowsOneSegmentFromBareToLaid) {
    const Main::Scripts::GamePlay::WireSystem::WireData& data = wires->wires[2]->WireAreaData().wireData;
    const struct {
        float alpha;
        float grow;
    } cases[] = {{-0.1f, 0.6f}, {0.0f, 0.6f}, {0.5f, 0.675f}, {1.0f, 0.75f}, {1.4f, 0.75f}};
    for (const auto& c : cases) {
        // Growth follows from alpha alone and does not build up between calls: 0.5 gives 0.6 plus
        // half of 0.15, or 0.675.
        wires->ProcessWire(c.alpha, data);
        EXPECT_NEAR(GrowOf(2), c.grow, 1e-5f) << c.alpha;
    }
    EXPECT_FLOAT_EQ(GrowOf(1), 0.5f);
}

TEST_F(WireGrowth, EveryBarrierTurnsSolidAndAnEmptyListIsNoProblem) {
    for (const fw::Ref<WireArea>& segment : wires->wires) EXPECT_TRUE(segment->blockCollider->isTrigger);
    wires->ActivateAllWiresColliders();
    for (const fw::Ref<WireArea>& segment : wires->wires) EXPECT_FALSE(segment->blockCollider->isTrigger);

    wires->wires.clear();
    wires->ActivateAllWiresColliders();
    // With no segments there is no index to pick; returning without a crash is the whole check.
    wires->ProcessWires(0.5f);
}
