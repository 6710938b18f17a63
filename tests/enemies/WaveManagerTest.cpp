// The waves of the shipped game scene's first layout, with the list of waves set by each test.

#include <gtest/gtest.h>

#include <algorithm>

#include "enemies/LevelFixture.h"
#include "platform/ui/Text.h"

namespace {

// Runs the level with a list of waves chosen by each test and checks spawn times, the label and
// the wins. SetWaves has to come before StartGame, whose event sets the waves going. Seconds and
// Until note new enemies after each frame, so Spawned counts every enemy seen so far, dead ones
// included, and spawnTimes is exact to a frame. EnterTurret and LeaveTurret interrupt the list and
// let it go on.
class Waves : public LevelFixture {
protected:
    void SetWaves(std::vector<WaveData> list) { waves->waves = std::move(list); }
    std::string Label() const { return waves->waveText ? waves->waveText->text : std::string(); }
    // Mans the turret the way the turret does: the player's hook sets its flag, then starts the wave.
    void EnterTurret() { player->OnStartInteraction(); }
    void LeaveTurret() { player->OnCompleteInteraction(); }
};

TEST_F(Waves, ThreeWavesShowTheirCountAndWinTenSecondsAfterTheLast) {
    SetWaves({{"", 2, 5.0f}, {"", 3, 4.0f}, {"", 1, 2.0f}});
    Frames(1);
    EXPECT_EQ(Label(), "WAVE  0/3");
    StartGame();
    const float start = fw::Time::time();

    ASSERT_TRUE(Until([&] { return Spawned() == 1; }, 6.0f));
    EXPECT_NEAR(spawnTimes[0] - start, 5.0f, 0.02f);
    ASSERT_TRUE(Until([&] { return Spawned() == 2; }, 1.0f));
    const float second = fw::Time::time();
    ASSERT_TRUE(Until([&] { return Label() == "WAVE  1/3"; }, 1.0f));
    EXPECT_GE(fw::Time::time() - second, 0.1f - 0.02f);
    EXPECT_LE(fw::Time::time() - second, 0.5f + 0.02f);

    ASSERT_TRUE(Until([&] { return Label() == "WAVE  3/3"; }, 20.0f));
    EXPECT_EQ(Spawned(), 6);
    const float last = fw::Time::time();
    ASSERT_TRUE(Until([&] { return log->wins > 0; }, 11.0f));
    // Never short of the ten seconds, and late by less than a frame.
    EXPECT_GE(log->lastWinTime - last, 10.0f);
    EXPECT_LT(log->lastWinTime - last, 10.0f + 1.0f / 60.0f);
    EXPECT_EQ(log->wins, 1);
}

TEST_F(Waves, APlayerWhoDiesDuringAWaveGetsThatWaveInFullAndNoMore) {
    SetWaves({{"", 1, 1.0f}, {"", 4, 1.0f}, {"", 3, 1.0f}});
    StartGame();
    ASSERT_TRUE(Until([&] { return Spawned() == 2; }, 5.0f));  // the first of wave 2
    player->ApplyDamage(500.0f, nullptr);
    EXPECT_EQ(log->loses, 1);
    Seconds(20.0f);
    // One from the first wave and all 4 of the second. The 3 of the last wave never come.
    EXPECT_EQ(Spawned(), 5);
    EXPECT_EQ(waves->WaveIndex(), 2);
    EXPECT_FALSE(waves->ShouldWave());
    EXPECT_EQ(log->wins, 0);
}

TEST_F(Waves, ADeathWhileTheWinIsPendingCancelsIt) {
    SetWaves({{"", 1, 1.0f}});
    StartGame();
    ASSERT_TRUE(Until([&] { return Label() == "WAVE  1/1"; }, 3.0f));
    // One second short of the win. The 3 s after the death reach well past the moment it was due.
    Seconds(9.0f);
    player->ApplyDamage(500.0f, nullptr);
    Seconds(3.0f);
    EXPECT_EQ(log->wins, 0);
}

TEST_F(Waves, AnEmptyListIsWonTenSecondsAfterTheStart) {
    SetWaves({});
    Frames(1);
    EXPECT_EQ(Label(), "WAVE  0/0");
    StartGame();
    const float start = fw::Time::time();
    ASSERT_TRUE(Until([&] { return log->wins > 0; }, 11.0f));
    EXPECT_NEAR(log->lastWinTime - start, 10.0f, 0.05f);
    EXPECT_EQ(Spawned(), 0);
}

TEST_F(Waves, AWaveOfNoEnemiesAdvancesRightAfterItsDelay) {
    // A count of -1 acts like 0. The waves end at 2 s and at 2 + 1 = 3 s, and the label is read at
    // 1.9, 2.1 and 3.1 s.
    SetWaves({{"", 0, 2.0f}, {"", -1, 1.0f}});
    StartGame();
    Seconds(1.9f);
    EXPECT_EQ(Label(), "WAVE  0/2");
    Seconds(0.2f);
    EXPECT_EQ(Label(), "WAVE  1/2");
    Seconds(1.0f);
    EXPECT_EQ(Label(), "WAVE  2/2");
    EXPECT_EQ(Spawned(), 0);
}

TEST_F(Waves, TheTurretHaltsTheWavesSendsTwentyInFrontOfItAndResumesTheInterruptedWave) {
    SetWaves({{"", 1, 1.0f}, {"", 6, 3.0f}});
    StartGame();
    ASSERT_TRUE(Until([&] { return Spawned() == 3; }, 8.0f));  // two enemies of wave 2 are out
    EnterTurret();
    const float start = fw::Time::time();
    const int32_t before = Spawned();
    ASSERT_TRUE(Until([&] { return Spawned() == before + 20; }, 12.0f));
    // The first turret enemy comes at once, the rest 0.3 to 0.5 s apart.
    const std::vector<float> turretTimes(spawnTimes.end() - 20, spawnTimes.end());
    EXPECT_LE(turretTimes.front() - start, 1.0f / 60.0f + 0.001f);
    for (size_t i = 1; i < turretTimes.size(); ++i) {
        EXPECT_GE(turretTimes[i] - turretTimes[i - 1], 0.3f - 0.02f);
        EXPECT_LE(turretTimes[i] - turretTimes[i - 1], 0.5f + 0.02f);
    }
    Seconds(1.0f);
    EXPECT_EQ(waves->WaveIndex(), 1);  // the interrupted wave is not counted
    EXPECT_EQ(Label(), "WAVE  1/2");

    LeaveTurret();
    const float left = fw::Time::time();
    ASSERT_TRUE(Until([&] { return Spawned() == before + 21; }, 4.0f));
    EXPECT_NEAR(spawnTimes.back() - left, 3.0f, 0.02f);  // wave 2 again, after its full delay
    ASSERT_TRUE(Until([&] { return Label() == "WAVE  2/2"; }, 4.0f));
    // Wave 2 is repeated in full, not continued: 3 enemies before, 20 for the turret and 6 again
    // make 29.
    EXPECT_EQ(Spawned(), before + 26);
}

TEST_F(Waves, TurretEnemiesAppearWithinFiveOfThePointAndTheRestAtSpawnPointsOnceThePlayerLeaves) {
    // A delay of 60 s keeps the listed wave out of the 12 s this test runs.
    SetWaves({{"", 1, 60.0f}});
    StartGame();
    EnterTurret();
    const glm::vec3 turret = waves->towardsToTurretPoint->position();
    std::vector<glm::vec3> starts;
    // Marks enemies in the fixture's own set but keeps positions instead of times. The loops below
    // therefore use Frames: Seconds would mark each enemy first, and its start would be lost.
    auto noteStarts = [&] {
        for (EnemyController* enemy : Enemies())
            if (seen.insert(Key(enemy->Id())).second) starts.push_back(enemy->transform().position());
    };
    // Placed where they spawn: looked at before their first march step.
    noteStarts();
    for (int32_t i = 0; i < 60 * 4; ++i) {
        Frames(1);
        noteStarts();
    }
    const size_t inFront = starts.size();
    // With gaps of 0.3 to 0.5 s, four seconds bring 9 to 14 enemies, so some of the twenty are
    // still to come.
    ASSERT_GE(inFront, 8u);
    ASSERT_LT(inFront, 20u);
    for (size_t i = 0; i < inFront; ++i) {
        EXPECT_LE(std::fabs(starts[i].x - turret.x), 5.0f + 0.5f) << i;
        EXPECT_LE(std::fabs(starts[i].z - turret.z), 5.0f + 0.5f) << i;
    }
    LeaveTurret();
    // At most 12 are left, which at 0.5 s each take 6 of these 8 seconds.
    for (int32_t i = 0; i < 60 * 8; ++i) {
        Frames(1);
        noteStarts();
    }
    ASSERT_EQ(starts.size(), 20u);
    for (size_t i = inFront; i < starts.size(); ++i) {
        const bool atASpawnPoint = std::any_of(waves->spawnPoints.begin(), waves->spawnPoints.end(), [&](const auto& p) {
            return glm::distance(glm::vec2(p->position().x, p->position().z), glm::vec2(starts[i].x, starts[i].z)) < 0.5f;
        });
        EXPECT_TRUE(atASpawnPoint) << i;
    }
}

TEST_F(Waves, ATurretWaveCompletedAfterTheLastWaveWinsASecondTime) {
    SetWaves({{"", 1, 1.0f}});
    StartGame();
    ASSERT_TRUE(Until([&] { return Label() == "WAVE  1/1"; }, 3.0f));
    EnterTurret();
    Seconds(1.0f);
    LeaveTurret();
    ASSERT_TRUE(Until([&] { return log->wins == 2; }, 12.0f));
    // One more second shows that no third win follows.
    Seconds(1.0f);
    EXPECT_EQ(log->wins, 2);
    EXPECT_FALSE(player->HasDead());
}

}  // namespace
