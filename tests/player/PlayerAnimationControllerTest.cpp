/*
 * Drives the player's animation controller and checks what reaches the animator: named parameters,
 * the weight of the attack layer over time, and the events fired by clips. Tests call the
 * controller or raise a game-end event, advance time with Frames at 60 frames a second, then read
 * the animator back. An attack fades its layer in, holds it and fades it out, and the frame counts
 * are chosen around those phases.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/GameManager.h"
#include "platform/log/Log.h"
#include "player/PlayerFixture.h"

namespace player_test {
namespace {

class PlayerAnimation : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        Player(true, true);
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // loaded controller.
        ASSERT_NE(animator->controller.Get(), nullptr) << "animations/player.json loads";
    }
    float AttackWeight() const { return animator->GetLayerWeight(PlayerAnimationController::AttackLayer); }
};

TEST_F(PlayerAnimation, EveryStateReachesItsNamedParameter) {
    struct Case {
        const char* name;
        std::function<void(PlayerAnimationController&)> act;
        const char* parameter;
    };
    // The flags are not reset between cases, so the check for false before each act also proves
    // that no earlier case set a later one's parameter.
    const Case cases[] = {
        {"walk", [](auto& a) { a.UpdateWalkAnimationStatus(true); }, "shouldWalk"},
        {"mine", [](auto& a) { a.UpdateMineAnimationStatus(true); }, "shouldMine"},
        {"push", [](auto& a) { a.UpdatePushAnimationStatus(true); }, "shouldPush"},
        {"attack", [](auto& a) { a.PlayAttackAnimation(false); }, "shouldAttack"},
        {"win", [](auto& a) { a.PlayWinAnimation(); }, "shouldWin"},
        {"death", [](auto& a) { a.PlayDeathAnimation(); }, "shouldDeath"},
    };
    fw::LogCapture log;
    for (const Case& c : cases) {
        EXPECT_FALSE(animator->GetBool(c.parameter)) << c.name;
        c.act(*animation);
        EXPECT_TRUE(animator->GetBool(c.parameter)) << c.name;
    }
    animation->UpdateWalkAnimationStatus(false);
    EXPECT_FALSE(animator->GetBool("shouldWalk"));
    animation->UpdateAnimationRate(0.75f);
    EXPECT_FLOAT_EQ(animator->GetFloat("animRate"), 0.75f);
    EXPECT_TRUE(log.lines().empty()) << "the asset declares every parameter";
}

TEST_F(PlayerAnimation, AttacksHalfASecondApartHoldTheLayerUntilASecondAfterTheLast) {
    EXPECT_FLOAT_EQ(AttackWeight(), 0.0f);
    animation->PlayAttackAnimation(true);
    // Fifteen frames are 0.25 s, the length of the fade; the next fifteen bring the gap between
    // the attacks to half a second.
    Frames(15);
    EXPECT_FLOAT_EQ(AttackWeight(), 1.0f) << "faded in within a quarter second";
    Frames(15);
    animation->PlayAttackAnimation(true);
    // The first attack's second runs out at frame 30 of this loop, so a hold that was not renewed
    // by the second attack would show up here.
    for (int32_t frame = 1; frame <= 60; ++frame) {
        Frames(1);
        EXPECT_FLOAT_EQ(AttackWeight(), 1.0f) << "frame " << frame << " after the second attack";
    }
    // Seven of the fade's fifteen frames leave the weight strictly between its ends; the eight
    // after that complete it.
    Frames(7);
    EXPECT_GT(AttackWeight(), 0.0f);
    EXPECT_LT(AttackWeight(), 1.0f);
    Frames(8);
    EXPECT_FLOAT_EQ(AttackWeight(), 0.0f) << "faded out in the quarter second after that";
}

TEST_F(PlayerAnimation, TheEndOfTheGameDropsTheAttackLayerAtOnce) {
    // The loss round reuses the player that has just won, so a new attack must still raise the
    // layer after a win.
    for (bool win : {true, false}) {
        animation->PlayAttackAnimation(true);
        // Five frames stop partway through the fade-in, while the rest of the sequence is still
        // pending.
        Frames(5);
        ASSERT_GT(AttackWeight(), 0.0f);
        win ? GameManager::OnGameWin.Invoke() : GameManager::OnGameLose.Invoke();
        EXPECT_FLOAT_EQ(AttackWeight(), 0.0f);
        EXPECT_TRUE(animator->GetBool(win ? "shouldWin" : "shouldDeath"));
        // Ninety frames outlast the one-second hold and the fade-out, 75 frames together, so a
        // leftover step of the dropped attack would be caught.
        for (int32_t frame = 1; frame <= 90; ++frame) {
            Frames(1);
            EXPECT_FLOAT_EQ(AttackWeight(), 0.0f) << "frame " << frame << " after the end";
        }
    }
}

TEST_F(PlayerAnimation, ClipEventsReachTheListenersAndAnUnheardEventDoesNothing) {
    EventCounter& hits = scene().CreateObject("listener").AddComponent<EventCounter>();
    fw::LogCapture log;
    animation->PlayAttackAnimation(true);
    Frames(30);
    EXPECT_TRUE(log.lines().empty());

    animation->OnAttackAnimationEvent.Add(&hits, &EventCounter::Count);
    // With the 30 frames before, this makes 90, enough for the first attack to finish, so the
    // count belongs to the second swing alone.
    Frames(60);
    animation->PlayAttackAnimation(true);
    Frames(30);
    EXPECT_EQ(hits.count, 1) << "one hit frame per swing";
}

}  // namespace
}  // namespace player_test
