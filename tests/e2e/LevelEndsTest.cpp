// Whole levels of the shipped game scene, headless: the first layout's own waves, won and lost, and
// fences broken by the enemies that die on them.

#include <gtest/gtest.h>

#include "core/StateManager.h"
#include "core/UIManager.h"
#include "economy/MoneyManager.h"
#include "enemies/LevelFixture.h"
#include "guidance/IndicationManager.h"
#include "platform/anim/Animator.h"
#include "platform/log/Log.h"
#include "wires/WireManager.h"

namespace {

using Main::Scripts::GamePlay::WireSystem::WireArea;
using Main::Scripts::GamePlay::WireSystem::WireManager;

class LevelEnds : public LevelFixture {
protected:
    static bool Cheers(EnemyController& enemy) {
        fw::Animator& animator = *enemy.GetComponent<fw::Animator>();
        return !enemy.CanMove() &&
               (animator.GetCurrentAnimatorStateInfo(0).name == "Win" || animator.GetNextAnimatorStateInfo(0).name == "Win");
    }
};

TEST_F(LevelEnds, TheLevelIsWonTenSecondsAfterItsLastWaveWithThePlayerAliveAndAWinTwiceIsHarmless) {
    fw::LogCapture lines;
    const int32_t waveCount = static_cast<int32_t>(waves->waves.size());
    ASSERT_GE(waveCount, 2);
    StartGame();
    // Well away from the base the waves break into, so that the player lives to see the last one.
    player->transform().SetPosition(glm::vec3(0.0f, 0.0f, -40.0f));
    ASSERT_TRUE(Until([&] { return waves->WaveIndex() == waveCount; }, 180.0f));
    const float last = fw::Time::time();
    EXPECT_GT(Spawned(), waveCount);
    ASSERT_TRUE(Until([&] { return log->wins > 0; }, 11.0f));
    EXPECT_NEAR(log->lastWinTime - last, 10.0f, 0.05f);
    EXPECT_FALSE(player->HasDead());
    EXPECT_EQ(lines.Count("GAME WIN"), 1);
    Frames(1);
    EXPECT_TRUE(Enemies().empty());  // the win bursts whoever is left
    EXPECT_EQ(StateManager::Instance()->CurrentState(), GameState::OnWin);

    GameManager::OnGameWin.Invoke();
    Seconds(2.0f);
    EXPECT_EQ(StateManager::Instance()->CurrentState(), GameState::OnWin);
    EXPECT_TRUE(UIManager::Instance()->winPanel->activeSelf());
    EXPECT_EQ(log->loses, 0);
}

TEST_F(LevelEnds, APlayerCaughtOutsideLosesEveryEnemyCheersAndNoWaveFollows) {
    fw::LogCapture lines;
    // Out in the field, where the first wave walks, and nearly spent.
    player->transform().SetPosition(glm::vec3(0.0f, 0.0f, 17.0f));
    player->health = 4.0f;
    StartGame();
    ASSERT_TRUE(Until([&] { return log->loses > 0; }, 60.0f));
    EXPECT_EQ(lines.Count("GAME LOSE"), 1);
    // The wave being sent, or whose delay runs, at the loss is the last.
    const int32_t lastWave = waves->WaveIndex() + 1;
    ASSERT_LT(lastWave, static_cast<int32_t>(waves->waves.size()));
    int32_t expected = 0;
    for (int32_t i = 0; i < lastWave; ++i) expected += waves->waves[static_cast<size_t>(i)].enemyAmount;
    // Those alive at the loss; one spawned later never hears of it.
    const std::vector<EnemyController*> living = Living();
    const std::vector<fw::Ref<EnemyController>> crowd(living.begin(), living.end());
    ASSERT_FALSE(crowd.empty());
    Seconds(0.2f + 2.0f / 60.0f);
    for (const auto& enemy : crowd) {
        ASSERT_TRUE(enemy);
        EXPECT_TRUE(Cheers(*enemy));
    }
    Seconds(60.0f);
    EXPECT_EQ(Spawned(), expected);
    EXPECT_EQ(waves->WaveIndex(), lastWave);
    EXPECT_EQ(log->wins, 0);
}

TEST_F(LevelEnds, EnemiesDyingOnAFencePayOnceEachAndBreakItAtItsLimitWithAWireIndicator) {
    waves->waves = {{"", 0, 1000.0f}};
    StartGame();
    Frames(1);
    WireArea& fence = *WireManager::Instance()->wires[1];
    IndicationManager& indication = *IndicationManager::Instance();
    const int32_t limit = fence.WireHealth();
    ASSERT_GT(limit, 1);
    const float money = MoneyManager::Instance()->CurrentMoney();
    const glm::vec3 outside = fence.transform().position() - fence.transform().forward() * 3.0f;

    for (int32_t hit = 1; hit <= limit; ++hit) {
        EnemyController& enemy = SpawnEnemy(outside);
        fw::Ref<EnemyController> alive = &enemy;
        Frames(2);
        const size_t indicators = indication.targetIndicators.size();
        ASSERT_TRUE(alive);
        // It walks into the fence.
        ASSERT_TRUE(Until([&] {
            if (alive) alive->transform().SetPosition(fence.transform().position());
            return !alive;
        }, 1.0f));
        EXPECT_EQ(fence.WireHealth(), limit - hit);
        // Its own indicator went with it; the fence's came at the last hit.
        EXPECT_EQ(indication.targetIndicators.size(), indicators - 1 + (hit == limit ? 1 : 0));
    }
    EXPECT_TRUE(fence.WireAreaData().isBroken);
    ASSERT_FALSE(indication.targetIndicators.empty());
    EXPECT_EQ(indication.targetIndicators.back()->Target(), &fence.gameObject());
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(MoneyManager::Instance()->CurrentMoney() - money,
                    static_cast<float>(limit * MoneyManager::Instance()->EarnAmountFromEnemy()));

    // A repaired fence takes its indicator away.
    fence.OnFix();
    Frames(1);
    for (auto& indicator : indication.targetIndicators) EXPECT_NE(indicator->Target(), &fence.gameObject());
}

TEST_F(LevelEnds, ObjectCountsReturnToTheLevelsStartOnceEveryEnemyIsDead) {
    waves->waves = {{"", 12, 1.0f}};
    StartGame();
    Frames(1);
    const size_t start = fw::Object::LiveCount();
    ASSERT_TRUE(Until([&] { return Spawned() == 12; }, 10.0f));
    for (EnemyController* enemy : Living()) enemy->OnDeathAction(Effector::Turret);
    // Pieces go within 4 + 1 s, worn items within 5 + 1 s, money labels within 1 s.
    Seconds(6.5f);
    ASSERT_TRUE(Enemies().empty());
    for (auto& fence : WireManager::Instance()->wires) ASSERT_FALSE(fence->WireAreaData().isBroken);
    EXPECT_EQ(fw::Object::LiveCount(), start);
}

}  // namespace
