#include "core/LevelManager.h"

#include <algorithm>
#include <limits>

#include "platform/log/Log.h"
#include "platform/object/Methods.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Random.h"

FW_REGISTER_COMPONENT(LevelManager)
FW_REGISTER_METHOD(LevelManager, LoadNextLevel)
FW_REGISTER_METHOD(LevelManager, ResetLevel)

void LevelManager::Awake() {
    if (!fw::PlayerPrefs::HasKey(LevelKey)) fw::PlayerPrefs::SetInt(LevelKey, 0);
    MendLevelNumber();
    LoadLevelAtIndex(fw::PlayerPrefs::GetInt(LevelKey));
}

void LevelManager::MendLevelNumber() {
    if (!fw::PlayerPrefs::HasKey(LevelTextKey)) return;
    const int32_t stored = fw::PlayerPrefs::GetInt(LevelTextKey, 1);
    const int32_t mended = StoredLevelNumber();
    if (stored == mended) return;
    fw::Log::Warning("LevelManager: the stored level number {} is outside 1 ... {}; the game goes on at level {}",
                     stored, MaxLevelNumber, mended);
    fw::PlayerPrefs::SetInt(LevelTextKey, mended);
}

int32_t LevelManager::StoredLevelNumber() {
    return std::clamp(fw::PlayerPrefs::GetInt(LevelTextKey, 1), 1, MaxLevelNumber);
}

void LevelManager::LoadLevelAtIndex(int32_t index) {
    const int32_t count = static_cast<int32_t>(levels.size());
    // With no layout there is nothing to show (and nothing to pick from): a design error, told once.
    if (count == 0) {
        fw::Log::Error("LevelManager on '{}': 'levels' is empty, so no level layout can be shown",
                       gameObject().name);
        return;
    }
    // A negative index can only come from a damaged store; it is treated like one past the end, so the
    // player still gets a layout and the store is mended.
    if (index >= 0 && index < count) {
        for (int32_t i = 0; i < count; ++i)
            if (levels[size_t(i)]) levels[size_t(i)]->SetActive(i == index);
        return;
    }
    for (auto& level : levels)
        if (level) level->SetActive(false);
    const int32_t pick = fw::Random::Range(0, count);
    fw::PlayerPrefs::SetInt(LevelKey, pick);
    if (levels[size_t(pick)]) levels[size_t(pick)]->SetActive(true);
}

// Both keys in one transaction: a crash between them would show the next layout under the old number for
// good. The layout index only needs to move on (past the last layout the next load picks one at random),
// so at the top of its range it stays instead of overflowing.
void LevelManager::LoadNextLevel() {
    const int32_t index = fw::PlayerPrefs::GetInt(LevelKey, 0);
    const int32_t next = index < std::numeric_limits<int32_t>::max() ? index + 1 : index;
    const int32_t number = std::min(StoredLevelNumber() + 1, MaxLevelNumber);
    fw::PlayerPrefs::Batch([next, number] {
        fw::PlayerPrefs::SetInt(LevelKey, next);
        fw::PlayerPrefs::SetInt(LevelTextKey, number);
    });
    ReloadActiveScene();
}

void LevelManager::ResetLevel() { ReloadActiveScene(); }

int32_t LevelManager::GetCurrentLevelIndex() const { return StoredLevelNumber(); }

void LevelManager::ReloadActiveScene() {
    if (fw::Scene* scene = fw::SceneManager::ActiveScene()) fw::SceneManager::LoadScene(scene->name());
}
