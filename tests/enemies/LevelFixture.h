#pragma once
// The shipped game scene, its first layout, a fresh store: the level as the player gets it. Counts the
// lifecycle events the waves and the player raise and remembers every enemy that was ever spawned.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "core/GameManager.h"
#include "enemies/EnemyController.h"
#include "enemies/WaveManager.h"
#include "platform/object/Scene.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Time.h"
#include "player/PlayerController.h"
#include "support/EngineFixture.h"

using Main::Scripts::GamePlay::Enemy::EnemyController;
using Main::Scripts::GamePlay::Player::PlayerController;

// Hears the end of the level.
class LevelLog : public fw::Behaviour {
public:
    int32_t wins = 0;
    int32_t loses = 0;
    float lastWinTime = -1.0f;

    void OnEnable() override {
        _subscriptions.Add(GameManager::OnGameWin, this, &LevelLog::OnWin);
        _subscriptions.Add(GameManager::OnGameLose, this, &LevelLog::OnLose);
    }
    void OnDisable() override { _subscriptions.Clear(); }
    void OnWin() {
        ++wins;
        lastWinTime = fw::Time::time();
    }
    void OnLose() { ++loses; }

private:
    fw::Subscriptions _subscriptions;
};

class LevelFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        fw::Physics::Reset();
        fw::PlayerPrefs::OpenInMemory();
        ASSERT_TRUE(fw::SceneManager::LoadSceneNow("game"));
        waves = WaveManager::Instance();
        player = PlayerController::Instance();
        ASSERT_NE(waves, nullptr);
        ASSERT_NE(player, nullptr);
        log = &scene().CreateObject("LevelLog").AddComponent<LevelLog>();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        fw::Physics::Reset();
        fw::PlayerPrefs::Close();
    }

    void StartGame() { GameManager::OnGameStart.Invoke(); }

    // Runs frames of 1/60 s, noting every enemy that shows up.
    void Seconds(float seconds) {
        const int32_t frames = static_cast<int32_t>(std::lround(seconds * 60.0f));
        for (int32_t i = 0; i < frames; ++i) {
            Frames(1);
            Note();
        }
    }
    // Runs frames until `done` holds (noting enemies); false when `limit` seconds pass first.
    template <class F>
    bool Until(F done, float limit) {
        const int32_t frames = static_cast<int32_t>(std::lround(limit * 60.0f));
        for (int32_t i = 0; i < frames; ++i) {
            if (done()) return true;
            Frames(1);
            Note();
        }
        return done();
    }
    void Note() {
        for (EnemyController* enemy : Enemies())
            if (seen.insert(Key(enemy->Id())).second) spawnTimes.push_back(fw::Time::time());
    }
    std::vector<EnemyController*> Enemies() { return scene().FindObjectsOfType<EnemyController>(); }
    std::vector<EnemyController*> Living() {
        std::vector<EnemyController*> out;
        for (EnemyController* enemy : Enemies())
            if (!enemy->HasDead()) out.push_back(enemy);
        return out;
    }
    int32_t Spawned() const { return static_cast<int32_t>(seen.size()); }


    // An enemy of the shipped template, placed by hand.
    EnemyController& SpawnEnemy(glm::vec3 position) {
        fw::GameObject& copy = fw::Instantiate(*waves->enemyPrefab, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        return *copy.GetComponent<EnemyController>();
    }

    WaveManager* waves = nullptr;
    PlayerController* player = nullptr;
    LevelLog* log = nullptr;
    static uint64_t Key(fw::ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; }
    std::set<uint64_t> seen;
    std::vector<float> spawnTimes;
};
