#pragma once
// The level's one spawner of enemies. It sends the designer's waves in order, each after its own
// delay, and shows on the HUD how many have gone out; ten seconds after the last one, with the player
// alive, it wins the level. While the player mans the turret a special wave of twenty enemies comes
// in front of the turret instead, and the regular waves resume when the player leaves it.
//
// It also hands enemies their walking targets, the designer's points between the spawn area and the
// base.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "enemies/WaveData.h"
#include "platform/audio/SoundRef.h"
#include "platform/event/Subscriptions.h"
#include "platform/object/Singleton.h"
#include "platform/object/Transform.h"
#include "platform/object/TypeRegistry.h"
#include "platform/routine/Routine.h"

namespace fw {
class Text;
}

class WaveManager : public fw::Singleton<WaveManager> {
public:
    fw::Ref<fw::GameObject> enemyPrefab;            // every enemy is a copy of it
    fw::Ref<fw::Transform> towardsToTurretPoint;    // centre of the square where turret-wave enemies appear
    std::vector<fw::Ref<fw::Transform>> spawnPoints;
    std::vector<fw::Ref<fw::Transform>> targetPoints;  // walking targets, on the way to the base
    fw::Ref<fw::Text> waveText;
    std::vector<WaveData> waves;                    // in the order they are sent

    // Enemies of one turret wave.
    static constexpr int32_t TurretWaveAmount = 20;
    // Seconds from the last wave to the win.
    static constexpr float WinDelay = 10.0f;

    fw::SoundRef waveSound{"sounds/wave_start.json"};  // each wave as it starts

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("enemyPrefab", &WaveManager::enemyPrefab).Required()
            .Field("towardsToTurretPoint", &WaveManager::towardsToTurretPoint).Required()
            .Field("spawnPoints", &WaveManager::spawnPoints).RequiredNonEmpty()
            .Field("targetPoints", &WaveManager::targetPoints).RequiredNonEmpty()
            .Field("waveText", &WaveManager::waveText)
            .Field("waves", &WaveManager::waves)
            .Field("waveSound", &WaveManager::waveSound);
    }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // Handler of GameManager::OnGameStart.
    void InitializeWave();
    // Handler of GameManager::OnGameLose: no wave after the one under way.
    void StopWaves();
    void StartWaves();
    // A random walking target; none when the designer left the list empty.
    fw::Transform* GetRandomPointTowardToBase() const;
    glm::vec3 GetSpawnPoint() const;
    void StartTurretWave();
    void CompleteTurretWave();

    int32_t WaveIndex() const { return _waveIndex; }
    bool ShouldWave() const { return _shouldWave; }

private:
    fw::Routine Wave();
    fw::Routine WaveForTurret();
    void Spawn();
    void ShowWaveText();

    fw::Subscriptions _subscriptions;
    int32_t _waveIndex = 0;
    bool _shouldWave = true;
    bool _onTurretWave = false;
    fw::RoutineHandle _waveRoutine;  // the regular-wave routine started last
};
