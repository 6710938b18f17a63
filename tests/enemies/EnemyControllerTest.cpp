// Enemies of the shipped template in the shipped game scene.

#include <gtest/gtest.h>

#include "core/GameSignals.h"
#include "economy/MoneyManager.h"
#include "enemies/EnemyAnimationController.h"
#include "enemies/EnemyItemContainer.h"
#include "enemies/EquipItem.h"
#include "enemies/LevelFixture.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Random.h"
#include "wires/WireArea.h"

using Main::Scripts::GamePlay::WireSystem::WireArea;

namespace {

// Hears the enemies stopped, as the win screen does.
class StoppedEnemies : public fw::Behaviour {
public:
    int32_t count = 0;
    int32_t paid = 0;
    void OnStopped(int32_t pay) {
        ++count;
        paid += pay;
    }
};

// Places enemies by hand in the shipped level and checks how they march, chase, wander, dress, die
// and react to the end of the game. SetUp replaces the waves with an empty one and starts the
// game, so the enemies seen come from SpawnEnemy. Tests let at least one frame pass before reading
// what an enemy decides in Start, such as its destination. Money and bodies are checked later
// still, after labels have landed and pieces have faded.
class EnemyBehaviour : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // No wave comes by itself: each test places its enemies.
        waves->waves.clear();
        // One wave of no enemies after 1000 s, not an empty list: an empty list is won ten seconds
        // after the start, and a win bursts every enemy.
        waves->waves.push_back({"", 0, 1000.0f});
        // In the middle of the base, away from the fence.
        player->transform().SetPosition(glm::vec3(-2.0f, 0.0f, -1.0f));
        StartGame();
        Frames(1);
    }
    static fw::NavMeshAgent& Agent(EnemyController& enemy) { return *enemy.GetComponent<fw::NavMeshAgent>(); }
    // Searches only below the enemy, so an item that has dropped off no longer counts.
    static int32_t Worn(EnemyController& enemy) {
        return static_cast<int32_t>(enemy.GetComponentsInChildren<EquipItem>().size());
    }
    float Money() const { return MoneyManager::Instance()->CurrentMoney(); }
};

TEST_F(EnemyBehaviour, ThePlayerNearTheSpawnCutsTheMarchAtOnceAndIsChasedAtEight) {
    // The offset (4, 0, -9) is 9.85 long, just inside the ten units at which a chase ends.
    EnemyController& enemy = SpawnEnemy(player->transform().position() + glm::vec3(4.0f, 0.0f, -9.0f));
    Frames(2);  // Start, then the march's first update
    EXPECT_FALSE(enemy.IsMarching());
    EXPECT_TRUE(enemy.IsProcessing());
    // Compares addresses: a chasing enemy holds the player's own transform, so it follows a moving
    // player.
    EXPECT_EQ(enemy.Destination(), &player->transform());
    EXPECT_FLOAT_EQ(Agent(enemy).speed, EnemyController::ChaseSpeed);
    EXPECT_TRUE(enemy.GetComponent<fw::Animator>()->GetBool(EnemyAnimationController::ShouldRun));
}

TEST_F(EnemyBehaviour, AFarEnemyMarchesStraightToAWalkingTargetAtFourUnitsASecondThenWanders) {
    // Every walking target lies in the base, within chasing reach of a player standing there, and
    // behind the fence: the player waits in the far corner and the fence is taken away, so that the
    // march alone is seen.
    player->transform().SetPosition(glm::vec3(-24.0f, 0.0f, -24.0f));
    for (auto* fence : scene().FindObjectsOfType<WireArea>()) fence->gameObject().SetActive(false);
    EnemyController& enemy = SpawnEnemy(waves->spawnPoints[0]->position());
    Frames(1);
    fw::Transform* target = enemy.Destination();
    ASSERT_NE(target, nullptr);
    const glm::vec3 from = enemy.transform().position();
    const glm::vec3 to = target->position() + glm::vec3(0.0f, 1.0f, 0.0f);
    ASSERT_GT(glm::distance(to, player->transform().position()), 12.0f) << "the march would turn into a chase";
    Seconds(1.0f);
    EXPECT_TRUE(enemy.IsMarching());
    const glm::vec3 at = enemy.transform().position();
    // Height is left out by packing x and z. One second at 4 units a second gives 4 units, and 0.2
    // allows for three frames of walking.
    EXPECT_NEAR(glm::distance(glm::vec2(from.x, from.z), glm::vec2(at.x, at.z)), 4.0f, 0.2f);
    // Dividing by the speed of 4 gives the time for the whole way, for example 10 s for 40 units.
    // The second already walked is the reserve.
    ASSERT_TRUE(Until([&] { return enemy.IsProcessing(); }, glm::distance(from, to) * 0.25f));
    EXPECT_FLOAT_EQ(Agent(enemy).speed, EnemyController::WanderSpeed);
    EXPECT_TRUE(enemy.GetComponent<fw::Animator>()->GetBool(EnemyAnimationController::ShouldWalk));
}

TEST_F(EnemyBehaviour, AChaseEndsOnceThePlayerIsTenAwayAndTheEnemyWalksToAFreshTarget) {
    EnemyController& enemy = SpawnEnemy(player->transform().position() + glm::vec3(0.0f, 0.0f, -9.5f));
    Frames(3);
    ASSERT_EQ(enemy.Destination(), &player->transform());
    // Puts the enemy 20 units off in one jump instead of waiting for a player to outrun it. The
    // 0.2 s after it give the enemy 12 frames to notice.
    enemy.transform().SetPosition(player->transform().position() + glm::vec3(0.0f, 0.0f, -20.0f));
    Seconds(0.2f);
    EXPECT_NE(enemy.Destination(), &player->transform());
    EXPECT_FLOAT_EQ(Agent(enemy).speed, EnemyController::WanderSpeed);
}

TEST_F(EnemyBehaviour, AHitByTheSwingAndAnotherCauseInOneFramePaysOnce) {
    const float before = Money();
    StoppedEnemies& stopped = scene().CreateObject("listener").AddComponent<StoppedEnemies>();
    GameSignals::OnEnemyStopped.Add(&stopped, &StoppedEnemies::OnStopped);
    EnemyController& enemy = SpawnEnemy(player->transform().position() + glm::vec3(0.0f, 0.0f, 15.0f));
    Frames(1);
    enemy.OnDeathAction(Effector::Player);
    enemy.OnDeathAction(Effector::Turret);
    enemy.ExplodeBodyParts();
    EXPECT_TRUE(enemy.HasDead());
    Seconds(1.5f);  // the flying label lands
    const int32_t pay = MoneyManager::Instance()->EarnAmountFromEnemy();
    EXPECT_FLOAT_EQ(Money() - before, static_cast<float>(pay));
    EXPECT_EQ(stopped.count, 1);
    EXPECT_EQ(stopped.paid, pay);
    GameSignals::OnEnemyStopped.Remove(&stopped, &StoppedEnemies::OnStopped);
}

TEST_F(EnemyBehaviour, ThePlayersSwingReachesAnEnemyInFrontOfIt) {
    const glm::vec3 front = player->transform().position() + player->transform().forward() * 2.0f;
    EnemyController& ahead = SpawnEnemy(front);
    EnemyController& behind = SpawnEnemy(player->transform().position() - player->transform().forward() * 3.0f);
    Frames(1);
    // The frame above lets both enemies start, and they may have moved in it. Putting them back
    // makes the distances exact, 2 ahead and 3 behind, when the swing is tested.
    ahead.transform().SetPosition(front);
    behind.transform().SetPosition(player->transform().position() - player->transform().forward() * 3.0f);
    player->OnAttack();
    EXPECT_TRUE(ahead.HasDead());
    EXPECT_FALSE(behind.HasDead());
}

TEST_F(EnemyBehaviour, TheBurstThrowsEveryPieceAndDropsTheOutfitAndTheyAllFadeAway) {
    // Taken before the first spawn, so that equality at the end shows that enemies, pieces, items
    // and labels have all gone.
    const size_t start = fw::Object::LiveCount();
    const int32_t tweens = fw::Tweens::ActiveCount();
    std::vector<EnemyController*> crowd;
    for (int32_t i = 0; i < 8; ++i) crowd.push_back(&SpawnEnemy(glm::vec3(-20.0f + 5.0f * i, 0.0f, 22.0f)));
    Frames(1);
    int32_t dressed = 0;
    // References, not plain pointers: the pieces outlive their enemies and are destroyed later,
    // and a reference then tests false.
    std::vector<fw::Ref<fw::Rigidbody>> pieces;
    for (EnemyController* enemy : crowd) {
        dressed += Worn(*enemy) > 0 ? 1 : 0;
        for (auto& part : enemy->bodyParts) {
            EXPECT_FALSE(part->gameObject().activeSelf());
            EXPECT_TRUE(part->isKinematic);
            pieces.push_back(part);
        }
    }
    // Not every enemy gets an outfit. At least one of the eight must, or the check for dropped
    // items would prove nothing.
    EXPECT_GT(dressed, 0);
    for (EnemyController* enemy : crowd) enemy->OnDeathAction(Effector::Turret);
    Frames(1);
    EXPECT_TRUE(Enemies().empty());
    // The pieces fly free of their enemy, pushed away from where it stood.
    for (auto& piece : pieces) {
        ASSERT_TRUE(piece);
        EXPECT_TRUE(piece->gameObject().activeInHierarchy());
        EXPECT_EQ(piece->transform().parent(), nullptr);
        EXPECT_FALSE(piece->isKinematic);
        EXPECT_GT(glm::length(piece->velocity()), 0.5f);
    }
    Seconds(4.0f + 1.0f + 0.1f);
    for (auto& piece : pieces) EXPECT_FALSE(piece);
    // Worn items lie 3 to 5 s, then shrink for 1 s; the money labels land within a second.
    Seconds(1.0f);
    // By now 5.1 + 1 = 6.1 s have passed since the burst, more than the 5 + 1 s of the longest
    // lying item.
    EXPECT_TRUE(scene().FindObjectsOfType<EquipItem>().empty());
    EXPECT_EQ(fw::Object::LiveCount(), start);
    // At most, not equal: tweens that ran before the test may have ended meanwhile.
    EXPECT_LE(fw::Tweens::ActiveCount(), tweens);
}

TEST_F(EnemyBehaviour, AnEmptyHelmetListDressesOnlyWithWeaponsAndTwoEmptyListsLeaveEnemiesBare) {
    EnemyItemContainer* items = EnemyItemContainer::Instance();
    ASSERT_NE(items, nullptr);
    items->availableHelmets.clear();
    std::vector<EnemyController*> crowd;
    for (int32_t i = 0; i < 10; ++i) crowd.push_back(&SpawnEnemy(glm::vec3(-20.0f + 4.0f * i, 0.0f, 22.0f)));
    Frames(1);
    int32_t armed = 0;
    for (EnemyController* enemy : crowd) {
        EXPECT_EQ(enemy->helmetSocket->childCount(), 0);
        armed += enemy->weaponSocket->childCount();
    }
    EXPECT_GT(armed, 0);

    items->availableWeapons.clear();
    // Forgets the pointers only. The first ten enemies stay in the scene, and the next ten are
    // placed on the opposite side, at z = -22.
    crowd.clear();
    for (int32_t i = 0; i < 10; ++i) crowd.push_back(&SpawnEnemy(glm::vec3(-20.0f + 4.0f * i, 0.0f, -22.0f)));
    Frames(1);
    for (EnemyController* enemy : crowd) EXPECT_EQ(Worn(*enemy), 0);
}

TEST_F(EnemyBehaviour, AWornItemSitsExactlyInItsSocket) {
    std::vector<EnemyController*> crowd;
    for (int32_t i = 0; i < 6; ++i) crowd.push_back(&SpawnEnemy(glm::vec3(-20.0f + 4.0f * i, 0.0f, 22.0f)));
    Frames(1);
    int32_t checked = 0;
    for (EnemyController* enemy : crowd)
        for (EquipItem* item : enemy->GetComponentsInChildren<EquipItem>()) {
            // Compared without tolerance, since the item must take its own stored position and
            // scale unchanged.
            EXPECT_EQ(item->transform().localPosition, item->LocalPosition());
            EXPECT_EQ(item->transform().localScale, item->LocalScale());
            EXPECT_TRUE(item->GetComponent<fw::Rigidbody>()->isKinematic);
            ++checked;
        }
    EXPECT_GT(checked, 0);
}

TEST_F(EnemyBehaviour, EnemiesPickTheirOwnRunStyles) {
    std::set<int32_t> styles;
    for (int32_t i = 0; i < 12; ++i) {
        EnemyController& enemy = SpawnEnemy(glm::vec3(-22.0f + 4.0f * i, 0.0f, 22.0f));
        // Read with no frame in between, so the style has to be chosen while the enemy is being
        // created.
        const int32_t style = enemy.GetComponent<fw::Animator>()->GetInteger(EnemyAnimationController::RunType);
        EXPECT_GE(style, 0);
        EXPECT_LT(style, EnemyAnimationController::RunStyles);
        styles.insert(style);
    }
    EXPECT_GT(styles.size(), 1u);
}

TEST_F(EnemyBehaviour, OnALostGameEveryEnemyCheersWithinAFifthOfASecondAndNoWaveFollows) {
    waves->waves = {{"", 0, 1000.0f}, {"", 5, 0.5f}};
    std::vector<EnemyController*> crowd;
    for (int32_t i = 0; i < 6; ++i) crowd.push_back(&SpawnEnemy(glm::vec3(-15.0f + 6.0f * i, 0.0f, 20.0f)));
    Seconds(0.5f);
    player->ApplyDamage(500.0f, nullptr);
    ASSERT_EQ(log->loses, 1);
    Seconds(0.2f + 1.0f / 60.0f);
    for (EnemyController* enemy : crowd) {
        EXPECT_FALSE(enemy->CanMove());
        EXPECT_FLOAT_EQ(Agent(*enemy).speed, 0.0f);
    }
    Frames(1);
    for (EnemyController* enemy : crowd) {
        fw::Animator& animator = *enemy->GetComponent<fw::Animator>();
        EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).name == "Win" || animator.GetNextAnimatorStateInfo(0).name == "Win");
    }
    Seconds(5.0f);
    // Counted as ever spawned: a cheering enemy still on its march may walk into a fence and burst.
    EXPECT_EQ(Spawned(), static_cast<int32_t>(crowd.size()));
    EXPECT_FALSE(waves->ShouldWave());
}

// The loss ends the decision loop, not the opening march: an enemy on its way cheers as it walks on,
// and its loop, started when the march ends, ends at once.
TEST_F(EnemyBehaviour, ALostGameLeavesAMarchingEnemyWalkingOnWhileItCheers) {
    player->transform().SetPosition(glm::vec3(-24.0f, 0.0f, -24.0f));
    for (auto* fence : scene().FindObjectsOfType<WireArea>()) fence->gameObject().SetActive(false);
    EnemyController& enemy = SpawnEnemy(waves->spawnPoints[0]->position());
    Frames(1);
    ASSERT_NE(enemy.Destination(), nullptr);
    const glm::vec3 to = enemy.Destination()->position() + glm::vec3(0.0f, 1.0f, 0.0f);
    Seconds(0.5f);
    player->ApplyDamage(500.0f, nullptr);
    ASSERT_EQ(log->loses, 1);
    Seconds(0.25f);  // the cheer comes within 0.2 s
    ASSERT_TRUE(enemy.IsMarching());
    EXPECT_FALSE(enemy.CanMove());
    fw::Animator& animator = *enemy.GetComponent<fw::Animator>();
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).name == "Win" ||
                animator.GetNextAnimatorStateInfo(0).name == "Win");

    const glm::vec3 from = enemy.transform().position();
    Seconds(1.0f);
    const glm::vec3 at = enemy.transform().position();
    EXPECT_NEAR(glm::distance(glm::vec2(from.x, from.z), glm::vec2(at.x, at.z)), 4.0f, 0.2f);
    ASSERT_TRUE(Until([&] { return !enemy.IsMarching(); }, glm::distance(at, to) * 0.25f + 0.1f));
    const glm::vec3 end = enemy.transform().position();
    EXPECT_LT(glm::distance(glm::vec2(end.x, end.z), glm::vec2(to.x, to.z)), 1e-3f);
    Frames(1);
    EXPECT_FALSE(enemy.IsProcessing());
    EXPECT_FALSE(enemy.HasDead());
}

// The loop sleeps a tenth of a second between its steps; a wave manager replaced meanwhile is the one
// its next step asks for a walking target.
TEST_F(EnemyBehaviour, TheDecisionLoopAsksForTheWaveManagerAgainAfterEachWait) {
    EnemyController& enemy = SpawnEnemy(player->transform().position() + glm::vec3(0.0f, 0.0f, -9.5f));
    Frames(3);
    ASSERT_TRUE(enemy.IsProcessing());
    ASSERT_EQ(enemy.Destination(), &player->transform());

    fw::GameObject& replacement = scene().CreateObject("Waves again");
    fw::Transform& target = scene().CreateObject("The only walking target").transform();
    target.SetPosition(glm::vec3(20.0f, 0.0f, 20.0f));
    replacement.AddComponent<WaveManager>().targetPoints = {fw::Ref<fw::Transform>(&target)};
    fw::DestroyImmediate(waves);
    waves = nullptr;
    ASSERT_EQ(&WaveManager::Instance()->gameObject(), &replacement);

    enemy.transform().SetPosition(player->transform().position() + glm::vec3(0.0f, 0.0f, -20.0f));
    Seconds(0.2f);
    EXPECT_EQ(enemy.Destination(), &target);
}

TEST_F(EnemyBehaviour, OnAWonGameEveryEnemyBurstsAndNothingIsPaid) {
    const float before = Money();
    for (int32_t i = 0; i < 5; ++i) SpawnEnemy(glm::vec3(-15.0f + 6.0f * i, 0.0f, 20.0f));
    Frames(1);
    GameManager::OnGameWin.Invoke();
    Frames(1);
    EXPECT_TRUE(Enemies().empty());
    // Long enough for a money label to land, so a wrongly paid sum would show in the balance.
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(Money(), before);
}

TEST_F(EnemyBehaviour, ContactDrainsOneHealthASecondButNotInTheTurret) {
    EnemyController& enemy = SpawnEnemy(player->transform().position() + glm::vec3(0.5f, 0.0f, 0.0f));
    // Puts the enemy back beside the player before each frame, because movement or a push would
    // otherwise break the contact.
    auto hold = [&](float seconds) {
        for (int32_t i = 0; i < static_cast<int32_t>(seconds * 60.0f); ++i) {
            enemy.transform().SetPosition(player->transform().position() + glm::vec3(0.5f, 0.0f, 0.0f));
            Frames(1);
        }
    };
    // Half a second of contact before measuring, so that the first touch does not fall into the
    // measured span.
    hold(0.5f);
    float health = player->health;
    hold(2.0f);
    // One point a second of contact, less the regeneration of a quarter point a second.
    EXPECT_NEAR(health - player->health, 2.0f * (1.0f - 0.25f), 0.1f);
    player->OnStartInteraction();
    health = player->health;
    hold(1.0f);
    // At least the old value, not equal to it, since regeneration may go on meanwhile.
    EXPECT_GE(player->health, health);
}

}  // namespace
