#include "enemies/WaveManager.h"

#include <fmt/format.h>

#include "core/GameManager.h"
#include "core/LevelDifficulty.h"
#include "platform/audio/Audio.h"
#include "platform/object/Scene.h"
#include "platform/time/Random.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "resources/Carrier.h"

using Main::Scripts::GamePlay::SourceSystem::Carrier;

FW_REGISTER_COMPONENT(WaveManager)

void WaveManager::OnEnable() {
    _subscriptions.Add(GameManager::OnGameStart, this, &WaveManager::InitializeWave);
    _subscriptions.Add(GameManager::OnGameLose, this, &WaveManager::StopWaves);
}

void WaveManager::OnDisable() { _subscriptions.Clear(); }

void WaveManager::Start() {
    // A later level sends more of each wave; the designer's amounts are the first levels'.
    for (WaveData& wave : waves) wave.enemyAmount = LevelDifficulty::Scaled(wave.enemyAmount);
    ShowWaveText();
}

// The handle is kept so that a turret wave can stop this routine.
void WaveManager::InitializeWave() { _waveRoutine = StartRoutine(Wave()); }

void WaveManager::StopWaves() { _shouldWave = false; }

// Only sets the flag; a Wave routine that has already ended is not started again.
void WaveManager::StartWaves() { _shouldWave = true; }

fw::Transform* WaveManager::GetRandomPointTowardToBase() const {
    if (targetPoints.empty()) return nullptr;
    return targetPoints[static_cast<size_t>(fw::Random::Range(0, static_cast<int32_t>(targetPoints.size())))].Get();
}

// While the turret is in use, enemies appear in a square of 10 by 10 units, level with its centre.
glm::vec3 WaveManager::GetSpawnPoint() const {
    const Carrier* player = Carrier::Instance();
    if (player && player->IsUsingTurret()) {
        const glm::vec3 centre = towardsToTurretPoint ? towardsToTurretPoint->position() : transform().position();
        // Drawn into locals so that the right-axis offset is always drawn first.
        const float right = fw::Random::Range(-5.0f, 5.0f);
        const float forward = fw::Random::Range(-5.0f, 5.0f);
        return centre + glm::vec3(1.0f, 0.0f, 0.0f) * right + glm::vec3(0.0f, 0.0f, 1.0f) * forward;
    }
    // The loader refuses a scene without spawn points; a manager put together in code falls back on
    // its own place rather than failing at the first enemy.
    if (spawnPoints.empty()) return transform().position();
    const fw::Transform* point =
        spawnPoints[static_cast<size_t>(fw::Random::Range(0, static_cast<int32_t>(spawnPoints.size())))].Get();
    return point ? point->position() : transform().position();
}

void WaveManager::StartTurretWave() { StartRoutine(WaveForTurret()); }

// The flag must be cleared first, or Wave would leave its loop at once. The interrupted wave
// starts over with its delay: one of 10 enemies stopped after 4 sends 10 more.
void WaveManager::CompleteTurretWave() {
    _onTurretWave = false;
    _waveRoutine = StartRoutine(Wave());
}

fw::Routine WaveManager::Wave() {
    while (_waveIndex < static_cast<int32_t>(waves.size()) && _shouldWave && !_onTurretWave) {
        co_await fw::Wait(waves[static_cast<size_t>(_waveIndex)].delay);
        fw::Audio::Play(waveSound);
        // The amount is read again before every spawn, as a designer editing a running level expects.
        for (int32_t i = 0; i < waves[static_cast<size_t>(_waveIndex)].enemyAmount; ++i) {
            Spawn();
            co_await fw::Wait(fw::Random::Range(0.1f, 0.5f));
        }
        ++_waveIndex;
        ShowWaveText();
    }

    const Carrier* player = Carrier::Instance();
    if ((player && player->HasDead()) || _waveIndex < static_cast<int32_t>(waves.size())) co_return;
    fw::Tweens::After(
        WinDelay,
        [] {
            const Carrier* current = Carrier::Instance();
            if (current && current->HasDead()) return;
            GameManager::OnGameWin.Invoke();
        },
        this, true);
}

fw::Routine WaveManager::WaveForTurret() {
    _onTurretWave = true;
    // Stops Wave in the middle of a wait and leaves _waveIndex as it is for the return.
    StopRoutine(_waveRoutine);
    for (int32_t i = 0; i < TurretWaveAmount; ++i) {
        Spawn();
        co_await fw::Wait(fw::Random::Range(0.3f, 0.5f));
    }
}

void WaveManager::Spawn() {
    if (!enemyPrefab) return;
    fw::Instantiate(*enemyPrefab, GetSpawnPoint(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void WaveManager::ShowWaveText() {
    if (waveText) waveText->text = fmt::format("WAVE  {0}/{1}", _waveIndex, waves.size());
}
