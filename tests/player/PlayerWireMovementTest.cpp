// The player's wire walks on the game scene: the opening walk moves only with a held finger, at a
// constant speed along the route; a repair walk runs through with the finger lifted.

#include <gtest/gtest.h>

#include "movement/MoveBase.h"
#include "platform/object/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "support/GameSceneFixture.h"

namespace {

class WireWalk : public GameSceneFixture {
protected:
    // The point `fraction` of the way along the lifted route, by length.
    glm::vec3 AlongRoute(float fraction) const {
        std::vector<glm::vec3> points;
        for (const fw::Ref<fw::Transform>& point : walk->initialPath)
            points.push_back(point->position() + glm::vec3(0.0f, PlayerWireMovement::PathLift, 0.0f));
        float total = 0.0f;
        for (size_t i = 1; i < points.size(); ++i) total += glm::length(points[i] - points[i - 1]);
        // Uses up the wanted length leg by leg and interpolates in the leg where it runs out. With
        // legs of 2 and 4 and a fraction of 0.5, 3 is wanted: the first leg leaves 1, a quarter of
        // the way along the second.
        float left = fraction * total;
        for (size_t i = 1; i < points.size(); ++i) {
            const float leg = glm::length(points[i] - points[i - 1]);
            if (left <= leg) return points[i - 1] + (points[i] - points[i - 1]) * (left / leg);
            left -= leg;
        }
        // Reached when rounding leaves a trace of length after the last leg; the end of the route
        // is then the answer.
        return points.back();
    }
    float CharacterX() const { return walk->characterModel->localPosition.x; }
    float WireX() const { return walk->wireModel->localPosition.x; }
};

}  // namespace

// The presses of 60, 150 and 90 frames add up to 300, or 5 s. At constant speed a third of the
// route in that time means 15 s for the whole, however the holding is split.
TEST_F(WireWalk, FiveSecondsOfHoldingInAnyPressesCoverAThirdOfTheRoute) {
    LoadGame();
    ASSERT_EQ(walk->wireModel->localScale, glm::vec3(0.0f)) << "the carried wire hides until a walk";
    StartGame();
    Hold(60);
    EXPECT_NEAR(CharacterX(), 0.5f, 1e-4f) << "the models stand aside once the walk has begun";
    EXPECT_NEAR(WireX(), 0.5f, 1e-4f);
    EXPECT_NEAR(walk->wireModel->localScale.x, 1.0f, 1e-3f);
    EXPECT_NEAR(player->digWeapon->localScale.x, 0.0f, 1e-4f) << "the weapon is put away";
    Hold(150);
    Hold(90);
    // InitialProgress is not the share of the length walked: it reads 0.345 where the player
    // stands at one third of the route.
    EXPECT_NEAR(walk->InitialProgress(), 0.345f, 1e-4f);
    EXPECT_LT(glm::length(player->transform().position() - AlongRoute(1.0f / 3.0f)), 1e-3f);

    // Lifting freezes the player, the spin and the wire within the frame.
    const glm::vec3 at = player->transform().position();
    const glm::quat spin = walk->wireModel->localRotation;
    Frames(30);
    EXPECT_EQ(player->transform().position(), at);
    EXPECT_EQ(walk->wireModel->localRotation, spin);
    EXPECT_NEAR(walk->InitialProgress(), 0.345f, 1e-4f);

    // The 300 frames already held count, while the 30 with the finger lifted do not, so this is
    // exactly what remains of the opening walk.
    Hold(OpeningFrames - 300);
    EXPECT_TRUE(player->GetComponent<MoveBase>()->enabled());
    Frames(30);
    EXPECT_NEAR(CharacterX(), 0.0f, 1e-4f) << "and step back at its end";
    EXPECT_NEAR(WireX(), 0.0f, 1e-4f);
    EXPECT_NEAR(walk->wireModel->localScale.x, 0.0f, 1e-3f);
    EXPECT_NEAR(player->digWeapon->localScale.x, 1.0f, 1e-4f);
}

// Pins each stage to a single frame: 60 frames to the start point, the wire laid 117 frames later
// (1.95 s) and the walk over after 129 (2.15 s). The segment stays broken until that last frame,
// even though its wire is already laid.
TEST_F(WireWalk, ARepairWalkRunsThroughWithTheFingerLiftedAndGrowsTheWireBeforeItEnds) {
    LoadGame();
    WireArea* segment = Segments()[7];
    for (int32_t hit = 0; hit < wires->WireStabilityLevel1(); ++hit) segment->OnReceiveDamage();
    ASSERT_TRUE(segment->WireAreaData().isBroken);
    const glm::vec3 start = segment->WireAreaData().startPosition->position();
    const glm::vec3 end = segment->WireAreaData().endPosition->position();

    segment->OnInteraction();
    // Movement is switched off by the test before the walk starts; the walk itself switches it on
    // again when it ends.
    player->GetComponent<MoveBase>()->SetEnabled(false);
    walk->StartMovement(*segment);
    Frames(60);
    EXPECT_LT(glm::length(player->transform().position() - start), 1e-4f) << "one second to the start point";
    Frames(116);
    EXPECT_LT(segment->WireAreaData().wireData.Grow(), 0.75f);
    Frames(1);
    EXPECT_FLOAT_EQ(segment->WireAreaData().wireData.Grow(), 0.75f) << "laid 1.95 s after the arrival";
    EXPECT_TRUE(segment->WireAreaData().isBroken) << "the walk is not over yet";
    Frames(11);
    EXPECT_TRUE(walk->IsWalking());
    Frames(1);
    EXPECT_FALSE(walk->IsWalking()) << "2.15 s along the segment";
    EXPECT_FALSE(segment->WireAreaData().isBroken);
    EXPECT_TRUE(player->GetComponent<MoveBase>()->enabled());
    EXPECT_LT(glm::length(player->transform().position() - end), 1e-4f);
}

// With no points to follow, the player must stay put, yet holding for the usual time still has to
// finish the walk: the segments become solid and movement comes back.
TEST_F(WireWalk, WithoutARouteTheOpeningWalkLaysTheWireOnTheSpot) {
    LoadGame();
    walk->initialPath.clear();
    const glm::vec3 start = player->transform().position();
    StartGame();
    Hold(OpeningFrames);
    EXPECT_LT(glm::length(player->transform().position() - start), 1e-4f);
    for (WireArea* segment : Segments()) EXPECT_FALSE(segment->blockCollider->isTrigger);
    EXPECT_TRUE(player->GetComponent<MoveBase>()->enabled());
}

// The walk outlives nothing it lays: a segment whose fence logic goes away mid-walk gets no more wire,
// and the walk still ends and gives free movement back.
TEST_F(WireWalk, ARepairWalkWhoseSegmentGoesAwayLaysNoMoreWireAndStillEnds) {
    LoadGame();
    WireArea* segment = Segments()[7];
    for (int32_t hit = 0; hit < wires->WireStabilityLevel1(); ++hit) segment->OnReceiveDamage();
    fw::MeshRenderer* wire = segment->WireAreaData().wireData.mesh1.Get();
    ASSERT_NE(wire, nullptr);
    segment->OnInteraction();
    player->GetComponent<MoveBase>()->SetEnabled(false);
    walk->StartMovement(*segment);
    Frames(60 + 30);
    const float laid = wire->material().GetFloat("_Grow");
    ASSERT_GT(laid, 0.6f) << "half a second of laying";
    fw::Destroy(segment);
    Frames(1);
    ASSERT_EQ(Segments()[7], nullptr);
    const float atDestroy = wire->material().GetFloat("_Grow");
    Frames(120);
    EXPECT_FLOAT_EQ(wire->material().GetFloat("_Grow"), atDestroy) << "the walk wrote through a stale segment";
    EXPECT_FALSE(walk->IsWalking());
    EXPECT_TRUE(player->GetComponent<MoveBase>()->enabled());
}

// A repair asked for while a walk runs (the player's volume reaching the next gap) waits for it: free
// movement comes back, and the walk is over, only when the last one ends.
TEST_F(WireWalk, ARepairAskedForDuringAWalkFollowsItAndTheMoverWaitsForTheLast) {
    LoadGame();
    WireArea* first = Segments()[7];
    WireArea* second = Segments()[8];
    for (WireArea* segment : {first, second})
        for (int32_t hit = 0; hit < wires->WireStabilityLevel1(); ++hit) segment->OnReceiveDamage();
    MoveBase* mover = player->GetComponent<MoveBase>();
    first->OnInteraction();
    mover->SetEnabled(false);
    walk->StartMovement(*first);
    Frames(120);
    second->OnInteraction();
    walk->StartMovement(*second);
    int32_t frame = 120;
    for (; frame < 500 && second->WireAreaData().isBroken; ++frame) {
        ASSERT_FALSE(mover->enabled()) << "free movement came back at frame " << frame;
        ASSERT_TRUE(walk->IsWalking()) << "the walk was reported over at frame " << frame;
        Frames(1);
    }
    EXPECT_FALSE(first->WireAreaData().isBroken);
    // The first walk ends 189 frames in (1 s and 2.15 s), the second as long after it.
    EXPECT_NEAR(float(frame), 2.0f * 189.0f, 2.0f);
    EXPECT_FALSE(walk->IsWalking());
    EXPECT_TRUE(mover->enabled());
    EXPECT_LT(glm::length(player->transform().position() - second->WireAreaData().endPosition->position()), 1e-4f);
}
