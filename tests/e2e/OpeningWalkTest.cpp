// The opening walk on the game scene: START, then the finger held in several presses walks the
// route round the base while the fence wire grows; lifting the finger pauses everything.

#include <gtest/gtest.h>

#include "support/GameSceneFixture.h"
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
