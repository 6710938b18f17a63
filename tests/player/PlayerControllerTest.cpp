/*
 * Exercises the player controller: health and loss, the turret, attack timing, mining, the shipped
 * template and its reaction to game-wide signals. Most tests use a player from the fixture, with
 * or without a mover and animator; a few instantiate the template. They call its methods or raise
 * the static events of GameManager, GameSignals and InputBase, advance time with Frames at 60
 * frames a second, and read back health, animator flags, listener counts and scene objects.
 * Because an attack stays locked until its hit and cooldown have passed, the order of requests,
 * events and frames matters throughout.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/GameManager.h"
#include "core/GameSignals.h"
#include "input/InputBase.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/PlayerFixture.h"
#include "resources/MineArea.h"

namespace player_test {
namespace {

using Main::Scripts::GamePlay::MineSystem::MineArea;

class PlayerHealth : public PlayerFixture {
protected:
    // Sets the starting health and wires a bar and a label on one HUD object, so tests can compare
    // the number with what is displayed.
    PlayerController& HealthyPlayer(float health) {
        PlayerController& player = Player();
        player.health = health;
        fw::GameObject& hud = scene().CreateObject("HealthBar");
        bar = &hud.AddComponent<fw::Image>();
        label = &hud.AddComponent<fw::Text>();
        player.progress = bar;
        player.healthText = label;
        return player;
    }
    // The event is static and outlives the test's scene, so a test that counts losses removes the
    // listener again at its end.
    EventCounter& CountLosses() {
        EventCounter& losses = scene().CreateObject("listener").AddComponent<EventCounter>();
        GameManager::OnGameLose.Add(&losses, &EventCounter::Count);
        return losses;
    }

    fw::Image* bar = nullptr;
    fw::Text* label = nullptr;
};

TEST_F(PlayerHealth, OnlyAHitPastZeroKillsAndTheLevelIsLostOnce) {
    PlayerController& survivor = HealthyPlayer(0.2f);
    EventCounter& losses = CountLosses();
    // 0.2 - 0.2 is exactly 0, and zero health still counts as alive.
    survivor.ApplyDamage(0.2f, nullptr);
    EXPECT_FLOAT_EQ(survivor.health, 0.0f);
    EXPECT_FALSE(survivor.HasDead());
    Frames(60);
    // One second restores 0.25, which takes the survivor from 0 past 0.2.
    EXPECT_GT(survivor.health, 0.2f) << "a survivor regenerates";

    survivor.health = 0.2f;
    // 0.2 - 0.3 falls below zero, which kills; the stored health is clamped to 0 and does not stay
    // at -0.1.
    survivor.ApplyDamage(0.3f, nullptr);
    EXPECT_FLOAT_EQ(survivor.health, 0.0f);
    EXPECT_TRUE(survivor.HasDead());
    EXPECT_EQ(losses.count, 1);

    survivor.ApplyDamage(5.0f, nullptr);
    survivor.IncreaseHealth(50.0f);
    // Two seconds would give a living player 0.5 points, so health of 0 shows that regeneration
    // has stopped as well.
    Frames(120);
    EXPECT_FLOAT_EQ(survivor.health, 0.0f) << "the dead neither heal nor take damage";
    EXPECT_EQ(losses.count, 1);
    EXPECT_EQ(label->text, "%0");
    GameManager::OnGameLose.Remove(&losses, &EventCounter::Count);
}

TEST_F(PlayerHealth, RegeneratesAQuarterPointASecondUpToAHundred) {
    PlayerController& player = HealthyPlayer(50.0f);
    Frames(60);
    EXPECT_NEAR(player.health, 50.25f, 1e-3f);
    player.health = 99.95f;
    Frames(60);
    // 99.95 + 0.25 would be 100.2; the cap holds it at 100.
    EXPECT_FLOAT_EQ(player.health, 100.0f);
    EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f);
    EXPECT_EQ(label->text, "%100");
}

TEST_F(PlayerHealth, TheLabelShowsThePercentSignThenTheTruncatedPercentage) {
    PlayerController& player = HealthyPlayer(100.0f);
    struct Case {
        float health;
        const char* text;
    };
    // 99.9 and 0.5 tell truncation from rounding. 29 guards the way through the fraction: 0.29 has
    // no exact binary form, so multiplying it back at higher precision can land just under 29 and
    // show %28.
    const Case cases[] = {{99.9f, "%99"}, {73.4f, "%73"}, {100.0f, "%100"}, {0.0f, "%0"}, {0.5f, "%0"}, {29.0f, "%29"}};
    for (const Case& c : cases) {
        player.health = c.health;
        // Called directly, with no frame in between, so regeneration cannot alter the health under
        // test.
        player.UpdateProgress();
        EXPECT_EQ(label->text, c.text) << "health " << c.health;
        EXPECT_FLOAT_EQ(bar->fillAmount, c.health / 100.0f);
    }
}

TEST_F(PlayerHealth, AtTheTurretThePlayerTakesNoDamageAndIsHiddenThenComesBack) {
    PlayerController& player = HealthyPlayer(50.0f);
    fw::GameObject& model = player.transform().Find("Character")->gameObject();
    player.character = &model;
    // Movement is switched on first, so that the stop at the turret and the resumption afterwards
    // are both visible in shouldMove.
    mover->StartMovement();

    player.OnStartInteraction();
    EXPECT_TRUE(player.IsUsingTurret());
    EXPECT_FALSE(mover->shouldMove);
    player.ApplyDamage(10.0f, nullptr);
    EXPECT_FLOAT_EQ(player.health, 50.0f);
    EXPECT_FALSE(player.CanAttack());
    player.OnInteraction();
    EXPECT_FALSE(model.activeSelf());

    player.OnCompleteInteraction();
    EXPECT_FALSE(player.IsUsingTurret());
    EXPECT_TRUE(mover->shouldMove);
    EXPECT_TRUE(model.activeSelf());
    player.ApplyDamage(10.0f, nullptr);
    // No frame has run since the start, so nothing regenerated and 50 - 10 is exactly 40.
    EXPECT_FLOAT_EQ(player.health, 40.0f);
}

class PlayerAttack : public PlayerFixture {};

TEST_F(PlayerAttack, ASecondRequestBeforeTheHitAndCooldownIsIgnored) {
    PlayerController& player = Player();
    ASSERT_TRUE(player.CanAttack());
    player.AttackRequest();
    player.AttackRequest();
    // A request subscribes one hit handler to the clip event; a second handler would make a single
    // swing hit twice.
    EXPECT_EQ(animation->OnAttackAnimationEvent.Count(), 1u) << "one swing under way";
    EXPECT_FALSE(player.CanAttack());

    // Raises the hit by hand in place of the clip. The handler unsubscribes itself, and the
    // cooldown starts from here.
    animation->OnAttackAnimation();
    EXPECT_EQ(animation->OnAttackAnimationEvent.Count(), 0u);
    // Fourteen frames are about 0.233 s, just short of the 0.25 s cooldown; the fifteenth
    // completes it.
    Frames(14);
    EXPECT_FALSE(player.CanAttack()) << "cooling down";
    Frames(1);
    EXPECT_TRUE(player.CanAttack()) << "0.25 s after the hit";
}

TEST_F(PlayerAttack, NoAttackWithoutAnEnabledMoverOrWhenDead) {
    PlayerController& player = Player();
    mover->SetEnabled(false);
    EXPECT_FALSE(player.CanAttack());
    player.AttackRequest();
    // A refused request must leave no handler behind, or a later clip event would land a hit that
    // nobody asked for.
    EXPECT_EQ(animation->OnAttackAnimationEvent.Count(), 0u);

    mover->SetEnabled(true);
    // The mover is enabled again first, so death is the only thing left that can block the attack.
    player.ApplyDamage(500.0f, nullptr);
    EXPECT_FALSE(player.CanAttack());

    PlayerController& unmoved = Player(false);
    EXPECT_FALSE(unmoved.CanAttack());
}

// A deposit with a trigger, yielding pieces of a template ore.
class PlayerMining : public PlayerFixture {
protected:
    // Builds an available deposit whose pieces are copies of the ore template. Tests call the
    // trigger handlers themselves with its collider and do not walk the player into it.
    MineArea& Deposit() {
        // The template stays outside the scene, so Pieces does not count it. The member owns it
        // and must outlive the test body's swings, because bronze.prefab is a raw pointer.
        orePrefab = fw::GameObject::CreateDetached("ore");
        orePrefab->AddComponent<Source>().datasets.emplace_back(&bronze);
        bronze.prefab = orePrefab.get();

        fw::GameObject& go = scene().CreateObject("Mine");
        go.transform().localPosition = {10.0f, 0.0f, 0.0f};
        go.AddComponent<fw::BoxCollider>().isTrigger = true;
        fw::GameObject& model = scene().CreateObject("model", &go.transform());
        MineArea& mine = go.AddComponent<MineArea>();
        mine.source = &bronze;
        mine.model = &model.transform();
        return mine;
    }
    size_t Pieces() { return scene().FindObjectsOfType<Source>().size(); }

    std::unique_ptr<fw::GameObject> orePrefab;
};

TEST_F(PlayerMining, StandingAtADepositSwingsAndEverySwingYieldsOnePiece) {
    PlayerController& player = Player(true, true);
    MineArea& mine = Deposit();
    fw::Collider& volume = *mine.GetComponent<fw::Collider>();

    player.OnTriggerEnter(volume);
    EXPECT_TRUE(animator->GetBool(PlayerAnimationController::ShouldMine));
    Frames(60);  // one second: a cross-fade in and one 0.8 s swing
    EXPECT_EQ(Pieces(), 1u);

    mine.IsAvailable = false;
    // Availability is looked at again while the player stands in the trigger, so a deposit that
    // runs out or recovers changes the swing without a new enter.
    player.OnTriggerStay(volume);
    EXPECT_FALSE(animator->GetBool(PlayerAnimationController::ShouldMine)) << "a resting deposit stops the swing";
    // Two seconds have room for two more 0.8 s swings, so a count still at 1 proves that the swing
    // ended.
    Frames(120);
    EXPECT_EQ(Pieces(), 1u);

    mine.IsAvailable = true;
    player.OnTriggerStay(volume);
    EXPECT_TRUE(animator->GetBool(PlayerAnimationController::ShouldMine));
    player.OnTriggerExit(volume);
    EXPECT_FALSE(animator->GetBool(PlayerAnimationController::ShouldMine));
}

TEST_F(PlayerMining, EnteringARestingDepositDoesNotStartASwing) {
    PlayerController& player = Player(true, true);
    MineArea& mine = Deposit();
    mine.IsAvailable = false;
    player.OnTriggerEnter(*mine.GetComponent<fw::Collider>());
    EXPECT_FALSE(animator->GetBool(PlayerAnimationController::ShouldMine));
}

TEST_F(PlayerMining, AnAttackUnderWayStopsMiningAndForgetsTheDeposit) {
    PlayerController& player = Player(true, true);
    MineArea& mine = Deposit();
    // The attack has to be requested first: the test is about what a mining request does while a
    // swing is pending.
    player.AttackRequest();
    player.UpdateMineStatus(true, &mine);
    EXPECT_FALSE(animator->GetBool(PlayerAnimationController::ShouldMine));
    // A remembered deposit would yield a piece on this hand-raised clip event.
    player.OnMineAnimation();
    Frames(1);
    EXPECT_EQ(Pieces(), 0u);
}

class PlayerLifecycle : public PlayerFixture {};

TEST_F(PlayerLifecycle, ThePlayerTemplateComesUpWiredToItsParts) {
    fw::Ref<fw::GameObject> prefab = fw::AssetDatabase::LoadTemplate("templates/player.json");
    ASSERT_TRUE(prefab);
    fw::GameObject& copy = fw::Instantiate(*prefab);
    PlayerController* player = copy.GetComponent<PlayerController>();
    ASSERT_NE(player, nullptr);
    // The instance set by the new copy is what other code reaches through Instance().
    EXPECT_EQ(PlayerController::Instance(), player);
    EXPECT_TRUE(player->stackSocket->IsChildOf(copy.transform()));
    EXPECT_TRUE(player->CanAttack()) << "the mover was found";
    // One wire model for each of three tiers; the template starts with the first one shown.
    ASSERT_EQ(player->wires.size(), 3u);
    EXPECT_TRUE(player->wires[0]->activeSelf());
    EXPECT_FALSE(player->wires[2]->activeSelf());

    player->OnReceiveStackElement(Item(bronze));
    EXPECT_TRUE(player->HasCapacity()) << "the first carry level is in place";
    EXPECT_EQ(player->stacks.size(), 1u);
}

TEST_F(PlayerLifecycle, TheStartHandsMovementOverAndTheEndStopsIt) {
    PlayerController& player = Player();
    GameManager::OnGameStart.Invoke();
    // The component itself is disabled here, whereas the end of the game only clears shouldMove.
    EXPECT_FALSE(mover->enabled()) << "the opening walk moves the player, not the joystick";

    // Stands in for the end of the opening walk, so that the win has a running movement to stop.
    mover->SetEnabled(true);
    mover->StartMovement();
    GameManager::OnGameWin.Invoke();
    EXPECT_FALSE(mover->shouldMove);
    EXPECT_FALSE(player.HasDead());
}

TEST_F(PlayerLifecycle, WithoutAMoverTheEndOfTheGameIsReported) {
    Player(false);
    fw::LogCapture log;
    GameManager::OnGameWin.Invoke();
    GameManager::OnGameLose.Invoke();
    // One report for the win and one for the loss; the text must match the logged message letter
    // for letter.
    EXPECT_EQ(log.Count("You did not implement TovanMove!"), 2);
}

TEST_F(PlayerLifecycle, TheMoverDrivesTheWalkFlagAndARateBetweenHalfAndOne) {
    Player(true, true);
    mover->StartMovement();
    struct Case {
        glm::vec2 drag;
        bool walking;
        float rate;
    };
    // The rate is the length of the drag with a floor of 0.5: 0.3 is raised to 0.5, 0.7 passes
    // unchanged, and (0.6, 0.8) has length 1.0.
    const Case cases[] = {{{0.3f, 0.0f}, true, 0.5f}, {{0.0f, 0.7f}, true, 0.7f}, {{0.6f, 0.8f}, true, 1.0f}};
    // One press opens the gesture and the drags that follow belong to it; the release ends the
    // walking.
    InputBase::OnInputPressed.Invoke();
    for (const Case& c : cases) {
        InputBase::OnInputDrag.Invoke(c.drag);
        Frames(1);
        EXPECT_EQ(animator->GetBool(PlayerAnimationController::ShouldWalk), c.walking);
        EXPECT_NEAR(animator->GetFloat(PlayerAnimationController::AnimationRate), c.rate, 1e-5f);
    }
    InputBase::OnInputReleased.Invoke();
    Frames(1);
    EXPECT_FALSE(animator->GetBool(PlayerAnimationController::ShouldWalk));
}

TEST_F(PlayerLifecycle, TierSignalsSwapTheWireModelsAndTheWeaponScalesAway) {
    PlayerController& player = Player();
    std::vector<fw::GameObject*> models;
    for (int32_t i = 0; i < 3; ++i) {
        models.push_back(&scene().CreateObject("wire" + std::to_string(i), &player.transform()));
        models.back()->SetActive(i == 0);
        player.wires.emplace_back(models.back());
    }
    // Tiers count from 1 and models from 0, so tier 3 shows model 2.
    GameSignals::OnUpgradeGame.Invoke(3);
    EXPECT_TRUE(models[0]->activeSelf()) << "model 0 stays as it was";
    EXPECT_FALSE(models[1]->activeSelf());
    EXPECT_TRUE(models[2]->activeSelf());
    GameSignals::OnUpgradeGame.Invoke(2);
    EXPECT_FALSE(models[0]->activeSelf());
    EXPECT_TRUE(models[1]->activeSelf());
    // Tier 1 does not bring back the first model: model 1 stays shown and model 0 hidden.
    GameSignals::OnUpgradeGame.Invoke(1);
    EXPECT_FALSE(models[0]->activeSelf());
    EXPECT_TRUE(models[1]->activeSelf());

    fw::Transform& weapon = scene().CreateObject("Pickaxe", &player.transform()).transform();
    player.digWeapon = &weapon;
    player.SetWeaponVisibility(false);
    // The scale changes over time; half a second is enough for it to arrive exactly at its end
    // value.
    Frames(30);
    EXPECT_EQ(weapon.localScale, glm::vec3(0.0f));
    player.SetWeaponVisibility(true);
    Frames(30);
    EXPECT_EQ(weapon.localScale, glm::vec3(1.0f));
}


// The end of the game early in a swing, on the shipped player: the attack layer drops to weight 0,
// which fires no events, so the hit the swing waited for never comes.
TEST_F(PlayerAttack, AnEndOfTheGameEarlyInASwingLeavesTheAttackFreeUnlessDead) {
    fw::Ref<fw::GameObject> prefab = fw::AssetDatabase::LoadTemplate("templates/player.json");
    ASSERT_TRUE(prefab);
    // Each ending gets a fresh copy of the template, so the second round does not inherit state
    // from the first.
    for (fw::Event<>* end : {&GameManager::OnGameWin, &GameManager::OnGameLose}) {
        SCOPED_TRACE(end == &GameManager::OnGameWin ? "win" : "loss");
        fw::GameObject& copy = fw::Instantiate(*prefab);
        PlayerController& player = *copy.GetComponent<PlayerController>();
        Frames(1);
        ASSERT_TRUE(player.CanAttack());
        player.AttackRequest();
        Frames(6);  // 0.1 s into the swing, before its hit frame
        // Raising the loss directly leaves the player's health untouched, so even after it this
        // player is alive and must be able to attack again.
        end->Invoke();
        // Two seconds are well past the swing and its cooldown, so an attack still locked now
        // would be waiting for the hit that was dropped.
        Frames(120);
        EXPECT_TRUE(player.CanAttack()) << "the attack is locked";

        // And the next swing runs its whole course.
        player.AttackRequest();
        EXPECT_FALSE(player.CanAttack());
        Frames(120);
        EXPECT_TRUE(player.CanAttack());
        // Removed at once, so the next round's event finds just the new copy.
        fw::DestroyImmediate(&copy);
    }

    fw::GameObject& copy = fw::Instantiate(*prefab);
    PlayerController& player = *copy.GetComponent<PlayerController>();
    Frames(1);
    player.AttackRequest();
    Frames(6);
    // Here the loss comes from the player's own death, and the attack must stay blocked however
    // long the test waits.
    player.ApplyDamage(500.0f, nullptr);  // raises the loss
    Frames(120);
    EXPECT_FALSE(player.CanAttack()) << "the dead do not attack";
}

}  // namespace
}  // namespace player_test
