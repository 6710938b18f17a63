// The manned gun on the shipped game scene: entering, firing while a finger is down, aiming with the
// drag, the hand-back at the last shot and the cooldown; and its bullets.

#include <gtest/gtest.h>

#include <cmath>

#include "TurretFixture.h"
#include "movement/MoveBase.h"
#include "platform/anim/Animator.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "resources/Source.h"
#include "resources/StackFullSign.h"

namespace {

using Main::Scripts::GamePlay::SourceSystem::Source;
using Main::Scripts::GamePlay::SourceSystem::StackFullSign;
using TurretGun = TurretFixture;

// Drives the manned gun through entry, firing, aiming, hand-back and cooldown, then shoots single
// bullets at enemies and a plain collider. The gun tests first buy the turret, and most then man
// it; input arrives as static press, drag and release signals, while Run advances frames and
// records new bullets by id, so shots are counted from what appears in the scene. Signals act at
// once, but volumes notice a moved player at a later physics step, so moves need frames before
// their effect is checked. The bullet tests skip the gun's trigger and copy its bullet prefab
// directly.
TEST_F(TurretGun, EnteringHoldsThePlayerSwitchesTheViewAndAfterASecondHidesThePlayerAndShowsTheAim) {
    Buy();
    fw::GameObject& aim = *UIManager::Instance()->aimPanel;
    StepIntoTurret();
    Frames(1);
    EXPECT_TRUE(player->IsUsingTurret());
    EXPECT_FALSE(gun->CanBeEntered()) << "no second entry";
    EXPECT_TRUE(gun->turretCamera->activeSelf());
    EXPECT_EQ(fw::Camera::drawing(), gun->turretCamera->GetComponent<fw::Camera>());
    EXPECT_EQ(Label(), "25");
    // Entry has two stages: the player counts as using the turret on contact, but the gun is not
    // ready until EntryDelay has passed.
    EXPECT_FALSE(gun->OnUsage());
    EXPECT_FALSE(aim.activeSelf());
    EXPECT_TRUE(player->character->activeSelf());
    Run(TurretController::EntryDelay);
    EXPECT_TRUE(gun->OnUsage());
    EXPECT_TRUE(aim.activeSelf());
    EXPECT_FALSE(player->character->activeSelf());

    // Nothing hurts the player in the turret.
    const float health = player->health;
    // The null attacker is enough here, because the check is that 30 damage leaves health exactly
    // as it was.
    player->ApplyDamage(30.0f, nullptr);
    EXPECT_EQ(player->health, health);
}

TEST_F(TurretGun, HeldDownItFires25ShotsOneASecondThenHandsThePlayerBackAndCoolsDownFor20Seconds) {
    Buy();
    Man();
    Press();
    // The press fires inside the signal call and no frame has run since, so the bullet has to be
    // noted by hand before counting.
    NoteBullets();
    EXPECT_EQ(Shots(), 1) << "the first shot leaves at the press";
    EXPECT_EQ(Label(), "24");
    // Shots leave at 0, 1, 2 and so on up to 23 s, which makes 24 by 23.9 s; the 25th is due at 24
    // s.
    Run(23.9f);
    EXPECT_EQ(Shots(), 24);
    EXPECT_TRUE(player->IsUsingTurret());
    while (Shots() < 25 && fw::Time::time() < 60.0f) Run(1.0f / 60.0f);
    ASSERT_EQ(Shots(), 25);
    const float ended = fw::Time::time();
    // Bullets are timed at the frame that first sees them, so a gap can be off by one frame, about
    // 0.017 s; the tolerance sits just above that.
    for (size_t i = 1; i < shotTimes.size(); ++i) EXPECT_NEAR(shotTimes[i] - shotTimes[i - 1], 1.0f, 0.02f) << i;

    // Handed back at the last shot.
    EXPECT_FALSE(player->IsUsingTurret());
    EXPECT_FALSE(gun->OnUsage());
    EXPECT_TRUE(player->character->activeSelf());
    EXPECT_FALSE(UIManager::Instance()->aimPanel->activeSelf());
    EXPECT_EQ(Label(), "0") << "the label keeps the empty magazine until the next entry";
    // The magazine is already refilled at the hand-back, although the label above still shows 0.
    EXPECT_EQ(ShotsLeft(), 25);
    EXPECT_TRUE(gun->turretCamera->activeSelf());
    Run(0.3f);
    EXPECT_FALSE(gun->turretCamera->activeSelf());
    EXPECT_NE(fw::Camera::drawing(), gun->turretCamera->GetComponent<fw::Camera>());
    Run(0.3f);
    EXPECT_EQ(pad->useArea->localScale, glm::vec3(0.0f));
    // The finger is still down all the while: nothing more is fired.
    Run(ended + 19.9f - fw::Time::time());
    EXPECT_FALSE(gun->CanBeEntered());
    EXPECT_EQ(Shots(), 25);
    // The player stands in the ring (the turret wave's enemies that broke into the base may have drawn
    // its swings): when the entry opens again it takes the player in once more.
    StepIntoTurret();
    // The wait before this stopped 19.9 s after the last shot, so these 0.2 s carry the clock past
    // the 20 s cooldown.
    Run(0.2f);
    EXPECT_TRUE(player->IsUsingTurret());
    EXPECT_EQ(Label(), "25");
    Run(0.4f);
    EXPECT_GT(pad->useArea->localScale.x, 20.0f) << "the ring opened with the entry";
}

TEST_F(TurretGun, TheCooldownRefusesEntryFor20SecondsAndTheNextUseHasAFullLoad) {
    Buy();
    Man();
    // With one round left, a single press both fires and empties the gun, so the hand-back happens
    // before any frame runs.
    gun->turret->ammoAmount = 1;
    Press();
    Release();
    ASSERT_FALSE(player->IsUsingTurret());
    const float ended = fw::Time::time();
    StepAside();
    Run(0.5f);
    StepIntoTurret();
    // Together with the 0.5 s spent aside this reaches 19.5 s, still inside the cooldown.
    Run(19.0f);
    EXPECT_FALSE(player->IsUsingTurret()) << "refused during the cooldown";
    // The player has to leave and come back, so that the later step in is a fresh contact once the
    // cooldown is over.
    StepAside();
    // Waiting up to an absolute moment keeps the earlier waits from adding up: 20.1 s is counted
    // from the last shot.
    Run(ended + 20.1f - fw::Time::time());
    EXPECT_TRUE(gun->CanBeEntered());
    StepIntoTurret();
    Run(0.1f);
    EXPECT_TRUE(player->IsUsingTurret());
    EXPECT_EQ(Label(), "25");
}

TEST_F(TurretGun, TapsFasterThanTheIntervalFireOneShotEachAndNeverTwoRoutines) {
    Buy();
    Man();
    for (int32_t tap = 0; tap < 5; ++tap) {
        Press();
        Run(0.1f);
        Release();
        EXPECT_FALSE(gun->IsFiring());
        Run(0.1f);
    }
    // Presses come 0.2 s apart, well under the one-second interval, and each still fires at once.
    EXPECT_EQ(Shots(), 5);

    // Released and pressed again within one interval: only the new routine fires.
    Press();
    Run(0.3f);
    Release();
    Run(0.2f);
    Press();
    // Counted from the first press, shots fall at 0, 0.5 and 1.5 s and the run ends at 1.6 s. A
    // first routine that outlived its release would add a fourth at 1.0 s.
    Run(1.1f);
    // One at each press, then the second routine's next shot a second after it.
    EXPECT_EQ(Shots(), 5 + 3);
}

TEST_F(TurretGun, AFingerAlreadyDownWhenEnteringFiresNothingUntilPressedAgain) {
    Buy();
    Press();
    // The press came before the gun was manned. It is remembered as held, but firing starts from a
    // press signal and not from the held state.
    Man();
    Run(2.0f);
    EXPECT_EQ(Shots(), 0);
    EXPECT_TRUE(gun->IsPressed());
    Release();
    Press();
    Run(0.1f);
    EXPECT_EQ(Shots(), 1);
}

TEST_F(TurretGun, InputWhileNotMannedFiresAndAimsNothing) {
    Buy();
    Press();
    // A full drag to the right would move the horizontal value away from 0 if the gun listened
    // while empty.
    InputBase::OnInputDrag.Invoke(glm::vec2(1.0f, 0.0f));
    Run(1.0f);
    EXPECT_EQ(Shots(), 0);
    EXPECT_FALSE(gun->IsFiring());
    EXPECT_EQ(gun->animator->GetFloat("horizontal"), 0.0f);
    Release();
}

TEST_F(TurretGun, ADragSwingsTheGunByHalfItsLengthAndBackToTheMiddleOnRelease) {
    Buy();
    Man();
    Press();
    InputBase::OnInputDrag.Invoke(glm::vec2(0.8f, -0.6f));
    // Taken before any frame runs after the drag, so this is still the resting aim point.
    const glm::vec3 aimedBefore = gun->aimTarget->position();
    Run(2.0f);
    // Half of the drag: 0.8 gives 0.4 across and -0.6 gives -0.3 down. The two seconds leave the
    // animator time to settle.
    EXPECT_NEAR(gun->animator->GetFloat("horizontal"), 0.4f, 0.01f);
    EXPECT_NEAR(gun->animator->GetFloat("vertical"), -0.3f, 0.01f);
    // The aim point swings with the gun: to the right and lower.
    const glm::vec3 aimed = gun->aimTarget->position();
    EXPECT_GT(aimed.x, aimedBefore.x + 2.0f);
    EXPECT_LT(aimed.y, aimedBefore.y);
    Release();
    // The wanted direction drops to zero within the release itself, while the animator values need
    // the following frames to swing back.
    EXPECT_EQ(gun->Direction(), glm::vec2(0.0f));
    Run(2.0f);
    EXPECT_NEAR(gun->animator->GetFloat("horizontal"), 0.0f, 0.01f);
    EXPECT_NEAR(gun->animator->GetFloat("vertical"), 0.0f, 0.01f);
}

TEST_F(TurretGun, EachShotShakesTheTurretsViewAndBuzzesHeavily) {
    Buy();
    Man();
    fw::LogCapture lines;
    fw::Transform& view = gun->turretCamera->transform();
    const glm::quat still = view.localRotation;
    Press();
    Run(0.3f);
    // The inverse of the resting rotation times the current one is the turn between them, so the
    // angle measures the shake whichever way the camera faces.
    EXPECT_GT(glm::degrees(glm::angle(glm::inverse(still) * view.localRotation)), 0.01f) << "shaking";
    Run(1.0f);
    // In 1.3 s of holding, shots leave at 0 and 1 s, hence two buzzes.
    EXPECT_EQ(lines.Count("Detected Heavy Vibration."), 2);
    Release();
    Run(1.0f);
    EXPECT_LT(glm::degrees(glm::angle(glm::inverse(still) * view.localRotation)), 0.01f) << "still again";
}

TEST_F(TurretGun, TapsFasterThanTheShakeLastsLeaveTheViewWhereItRested) {
    Buy();
    Man();
    fw::Transform& view = gun->turretCamera->transform();
    const glm::quat rest = view.localRotation;
    // Every tap fires and starts a shake while the last one still runs.
    for (int32_t tap = 0; tap < 20; ++tap) {
        Press();
        Run(0.1f);
        Release();
        Run(0.2f);
    }
    ASSERT_EQ(ShotsLeft(), 25 - 20);
    Run(gun->turret->FireSpeed() + 0.1f);
    EXPECT_LT(glm::degrees(glm::angle(glm::inverse(rest) * view.localRotation)), 1e-4f);
}

TEST_F(TurretGun, ManningHidesWhatThePlayerCarriesAndLeavingShowsItAgain) {
    Buy();
    fw::GameObject* spool = fw::AssetDatabase::LoadTemplate("templates/wire_bronze.json").Get();
    ASSERT_NE(spool, nullptr);
    // Spools, which no factory nearby takes, far from every volume: handed straight to the stack.
    while (player->HasCapacity()) {
        fw::GameObject& item = fw::Instantiate(*spool, glm::vec3(30.0f, 0.3f, 30.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        player->OnReceiveStackElement(*item.GetComponent<Source>());
    }
    Run(0.6f);
    const StackFullSign* full = scene().FindObjectOfType<StackFullSign>();
    ASSERT_NE(full, nullptr);
    const fw::GameObject& sign = *full->sign;
    const size_t carried = player->stacks.size();
    auto shown = [&] {
        int32_t count = sign.activeInHierarchy() ? 1 : 0;
        for (const fw::Ref<Source>& item : player->stacks) count += item->gameObject().activeInHierarchy() ? 1 : 0;
        return count;
    };
    ASSERT_EQ(shown(), static_cast<int32_t>(carried) + 1) << "the stack and its MAX sign show";

    Man();
    EXPECT_FALSE(player->character->activeSelf());
    EXPECT_EQ(shown(), 0) << "nothing the player carries hangs in the turret's view";

    gun->turret->ammoAmount = 1;
    Press();
    Release();
    ASSERT_FALSE(player->IsUsingTurret());
    StepAside();
    Run(0.1f);
    EXPECT_EQ(player->stacks.size(), carried);
    EXPECT_EQ(shown(), static_cast<int32_t>(carried) + 1);
}

TEST_F(TurretGun, AFingerStillDownAtTheLastShotMovesNobodyUntilItIsLifted) {
    Buy();
    // The joystick, as the start of a level shows it.
    UIManager::Instance()->inputPanel->SetActive(true);
    Man();
    gun->turret->ammoAmount = 2;
    const glm::vec2 down{270.0f, 300.0f};
    const glm::vec2 away = down + glm::vec2(0.0f, -100.0f);  // away from the gun, at full speed
    fw::ScriptedInput::Press(down);
    Run(0.1f);
    fw::ScriptedInput::MoveTo(away);
    Run(1.0f);
    ASSERT_EQ(Shots(), 2);
    ASSERT_FALSE(player->IsUsingTurret()) << "the last shot hands the player back";

    // The aiming finger goes on dragging: it was the gun's, so the player stays.
    const glm::vec3 handedBack = player->transform().position();
    const MoveBase* mover = player->GetComponent<MoveBase>();
    ASSERT_NE(mover, nullptr);
    for (int32_t frame = 0; frame < 120; ++frame) {
        fw::ScriptedInput::MoveTo(away + glm::vec2(frame % 2 == 0 ? 20.0f : -20.0f, 0.0f));
        Run(1.0f / 60.0f);
        EXPECT_FALSE(mover->CanMove()) << frame;
    }
    const glm::vec3 still = player->transform().position();
    EXPECT_LT(glm::length(glm::vec2(still.x - handedBack.x, still.z - handedBack.z)), 1e-3f);

    // Lifted and put down again, the finger walks the player.
    fw::ScriptedInput::Release();
    Run(0.1f);
    fw::ScriptedInput::Press(down);
    Run(0.1f);
    fw::ScriptedInput::MoveTo(away);
    Run(0.5f);
    const glm::vec3 walked = player->transform().position();
    EXPECT_GT(glm::length(glm::vec2(walked.x - still.x, walked.z - still.z)), 1.0f);
    fw::ScriptedInput::Release();
    Run(0.1f);
}

TEST_F(TurretGun, TheFiringLayerBlendsInWhilePressedAndOutOnRelease) {
    Buy();
    Man();
    fw::Animator& animator = *gun->animator;
    EXPECT_EQ(animator.GetLayerWeight(TurretController::FireLayer), 0.0f);
    Press();
    Run(0.3f);
    // The comparison is exact, so the blend has to land on 1 within 0.3 s and not merely approach
    // it.
    EXPECT_EQ(animator.GetLayerWeight(TurretController::FireLayer), 1.0f);
    Release();
    Run(0.3f);
    EXPECT_EQ(animator.GetLayerWeight(TurretController::FireLayer), 0.0f);
}

TEST_F(TurretGun, AGunOrPadWithoutItsVolumeIsReportedOnceByName) {
    fw::LogCapture lines;
    scene().CreateObject("Bare gun").AddComponent<TurretController>();
    scene().CreateObject("Bare pad").AddComponent<TurretArea>();
    // A second frame would expose a report repeated per frame, since the counts below must be
    // exactly one.
    Frames(2);
    EXPECT_EQ(lines.Count("Bare gun: TurretController has no collider on its object to be entered by"), 1);
    EXPECT_EQ(lines.Count("Bare pad: TurretArea has no collider on its object to be stepped on"), 1);
}

// Bullets of the shipped template, shot by hand past an enemy of the shipped template.
class TurretBullets : public TurretFixture {
protected:
    // Callers keep the result in a Ref, which tests false once the bullet is destroyed; a plain
    // reference would dangle by then.
    TurretBullet& Shoot(glm::vec3 from, glm::vec3 to) {
        fw::GameObject& copy = fw::Instantiate(*gun->turret->BulletPrefab(), from, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        TurretBullet& bullet = *copy.GetComponent<TurretBullet>();
        bullet.Shoot(to);
        return bullet;
    }
    // A shot that passes 1.5 units in front of the enemy's chest, through it, on to 6 units beyond.
    fw::Ref<TurretBullet> ShootThrough(EnemyController& enemy) {
        const glm::vec3 chest = enemy.transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
        return Shoot(chest + glm::vec3(-1.5f, 0.0f, 0.0f), chest + glm::vec3(6.0f, 0.0f, 0.0f));
    }
};

TEST_F(TurretBullets, ABulletBurstsAnEnemyItTouchesAndGoesWithIt) {
    fw::Ref<EnemyController> enemy = &SpawnEnemy(glm::vec3(-20.0f, 0.0f, 20.0f));
    Frames(1);
    const float before = Money();
    fw::Ref<TurretBullet> bullet = ShootThrough(*enemy);
    // A bullet that touches nothing lives for about a second, so one missing after 0.5 s was spent
    // on the enemy.
    Run(0.5f);
    EXPECT_TRUE(!enemy || enemy->HasDead()) << "burst, and gone with its pieces";
    EXPECT_FALSE(bullet) << "spent on the enemy";
    Run(1.0f);
    EXPECT_EQ(Money(), before + static_cast<float>(wallet->EarnAmountFromEnemy()));
}

TEST_F(TurretBullets, AnEnemyOffTheEnemyLayerIsSparedButTheBulletIsSpentOnIt) {
    fw::Ref<EnemyController> enemy = &SpawnEnemy(glm::vec3(-20.0f, 0.0f, 20.0f));
    // The layer decides whether the enemy is hurt, while the bullet is used up by the touch either
    // way.
    enemy->gameObject().layer = 0;
    Frames(1);
    fw::Ref<TurretBullet> bullet = ShootThrough(*enemy);
    Run(0.5f);
    ASSERT_TRUE(enemy);
    EXPECT_FALSE(enemy->HasDead());
    EXPECT_FALSE(bullet);
}

TEST_F(TurretBullets, ABulletFliesThroughAnythingElseToItsPointAndIsGoneASecondAfterTheShot) {
    fw::GameObject& post = scene().CreateObject("Post");
    // The post stands halfway along the path, which runs from x -24 to -16 at the same height and
    // depth.
    post.transform().SetPosition(glm::vec3(-20.0f, 1.0f, -20.0f));
    post.AddComponent<fw::BoxCollider>();
    const glm::vec3 target(-16.0f, 1.0f, -20.0f);
    fw::Ref<TurretBullet> bullet = Shoot(glm::vec3(-24.0f, 1.0f, -20.0f), target);
    // Still flying at 0.95 s and gone at 1.05 s brackets the one-second life from both sides.
    Run(0.95f);
    ASSERT_TRUE(bullet);
    EXPECT_TRUE(bullet->IsFlying());
    Run(0.1f);
    EXPECT_FALSE(bullet);
}

}  // namespace
