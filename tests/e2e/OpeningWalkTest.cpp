// The opening walk on the game scene: START, then the finger held in several presses walks the
// route round the base while the fence wire grows; lifting the finger pauses everything.

#include <gtest/gtest.h>

#include "support/GameSceneFixture.h"
#include <algorithm>

#include "movement/MoveBase.h"
#include "platform/physics/Collider.h"

namespace {

class SurroundLog : public fw::Behaviour {
public:
    int32_t count = 0;
    void OnEnable() override { _subscriptions.Add(Main::Scripts::GamePlay::Player::PlayerController::OnWireSurround, this, &SurroundLog::OnSurround); }
    void OnDisable() override { _subscriptions.Clear(); }
    void OnSurround() { ++count; }

private:
    fw::Subscriptions _subscriptions;
};

class OpeningWalk : public GameSceneFixture {};

}  // namespace

TEST_F(OpeningWalk, HeldFingerWalksTheRouteAndEveryBarrierIsSolidAtItsEnd) {
    LoadGame();
    auto& log = scene().CreateObject("SurroundLog").AddComponent<SurroundLog>();
    const glm::vec3 start = player->transform().position();
    StartGame();
    EXPECT_FALSE(player->GetComponent<MoveBase>()->enabled());
    Frames(30);
    EXPECT_NEAR(glm::length(player->transform().position() - start), 0.0f, 1e-4f) << "no finger, no walk";

    Hold(100);
    Hold(100);
    Hold(100);
    EXPECT_NEAR(walk->InitialProgress(), 0.345f, 1e-4f);
    const glm::vec3 paused = player->transform().position();
    Frames(60);
    EXPECT_EQ(player->transform().position(), paused);
    EXPECT_NEAR(walk->InitialProgress(), 0.345f, 1e-4f);

    for (WireArea* segment : Segments()) EXPECT_TRUE(segment->blockCollider->isTrigger);
    Hold(OpeningFrames - 300);
    Frames(30);
    EXPECT_EQ(log.count, 1);
    for (WireArea* segment : Segments()) {
        EXPECT_FALSE(segment->blockCollider->isTrigger) << segment->gameObject().name;
        EXPECT_NEAR(segment->WireAreaData().wireData.Grow(), 0.735f, 0.01f) << segment->gameObject().name;
    }
    EXPECT_TRUE(player->GetComponent<MoveBase>()->enabled());
}

// Every layout of the scene: the route runs inside its ring, and each segment is laid while the player
// walks along it (the wire manager lists the segments in walking order).
TEST_F(OpeningWalk, EveryLayoutsRouteLaysItsSegmentsInWalkingOrder) {
    for (int32_t layout = 0; layout < 3; ++layout) {
        SCOPED_TRACE(layout);
        fw::PlayerPrefs::SetInt("LEVEL", layout);
        LoadGame();
        StartGame();
        fw::ScriptedInput::Press(PressPoint);
        Frames(1);
        const std::vector<WireArea*> segments = Segments();
        size_t reached = 0;
        float farthest = 0.0f;
        for (int32_t frame = 0; frame < OpeningFrames; ++frame) {
            // The segment whose wire is growing now is the one the player walks beside.
            const size_t growing = std::min(segments.size() - 1,
                                            static_cast<size_t>(walk->InitialProgress() * float(segments.size())));
            reached = std::max(reached, growing);
            const glm::vec3 at = player->transform().position();
            const glm::vec3 beside = segments[growing]->transform().position();
            farthest = std::max(farthest, glm::length(glm::vec2(at.x - beside.x, at.z - beside.z)));
            Frames(1);
        }
        // Half a segment along it, the route's inset from the fence (under a unit), and the wire's lead
        // (its progress ends at 1.035 while the walk ends at 1, so the wire runs up to 3.5 % of the route
        // ahead); a segment out of order would be a whole segment (3 units) further.
        float route = 0.0f;
        for (size_t i = 1; i < walk->initialPath.size(); ++i)
            route += glm::length(walk->initialPath[i]->position() - walk->initialPath[i - 1]->position());
        EXPECT_LT(farthest, 1.5f + 1.0f + 0.035f * route) << "a segment grows away from the player";
        fw::ScriptedInput::Release();
        Frames(30);
        EXPECT_EQ(reached, segments.size() - 1);
        for (WireArea* segment : segments) EXPECT_FALSE(segment->blockCollider->isTrigger);
        EXPECT_TRUE(player->GetComponent<MoveBase>()->enabled());
    }
}

// Enemies come while the wire is still being laid: a segment broken before the walk reaches it, or
// while its wire grows, keeps the broken look to the end of the walk; the others are laid.
TEST_F(OpeningWalk, ASegmentBrokenBeforeOrWhileItsWireGrowsKeepsTheBrokenLook) {
    LoadGame();
    const std::vector<WireArea*> segments = Segments();
    ASSERT_GE(segments.size(), 12u);
    WireArea* ahead = segments[10];
    WireArea* growing = segments[4];
    auto breakSegment = [](WireArea& segment) {
        while (segment.WireHealth() > 0) segment.OnReceiveDamage();
    };
    StartGame();
    breakSegment(*ahead);
    fw::ScriptedInput::Press(PressPoint);
    for (int32_t frame = 0; frame < OpeningFrames && walk->InitialProgress() * float(segments.size()) < 4.5f; ++frame)
        Frames(1);
    ASSERT_GT(growing->WireAreaData().wireData.Grow(), 0.6f) << "its wire has begun to grow";
    breakSegment(*growing);
    for (int32_t frame = 0; frame < OpeningFrames && walk->IsWalking(); ++frame) Frames(1);
    fw::ScriptedInput::Release();
    Frames(30);
    ASSERT_FALSE(walk->IsWalking());
    for (WireArea* segment : segments) {
        const auto& wire = segment->WireAreaData().wireData;
        if (segment == ahead || segment == growing) {
            EXPECT_FLOAT_EQ(wire.mesh1->material().GetFloat("_Grow"), 0.6f) << segment->gameObject().name;
            EXPECT_FLOAT_EQ(wire.mesh2->material().GetFloat("_Grow"), 0.6f) << segment->gameObject().name;
        } else {
            EXPECT_NEAR(wire.Grow(), 0.735f, 0.01f) << segment->gameObject().name;
        }
    }
}
