#include "core/LevelManager.h"

#include "platform/log/Log.h"
#include "platform/object/Methods.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Random.h"

FW_REGISTER_COMPONENT(LevelManager)
FW_REGISTER_METHOD(LevelManager, LoadNextLevel)
FW_REGISTER_METHOD(LevelManager, ResetLevel)

void LevelManager::Awake() {
    if (!fw::PlayerPrefs::HasKey(LevelKey)) fw::PlayerPrefs::SetInt(LevelKey, 0);
    LoadLevelAtIndex(fw::PlayerPrefs::GetInt(LevelKey));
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

void LevelManager::LoadNextLevel() {
    fw::PlayerPrefs::SetInt(LevelKey, fw::PlayerPrefs::GetInt(LevelKey, 0) + 1);
    fw::PlayerPrefs::SetInt(LevelTextKey, fw::PlayerPrefs::GetInt(LevelTextKey, 1) + 1);
    ReloadActiveScene();
}

void LevelManager::ResetLevel() { ReloadActiveScene(); }

int32_t LevelManager::GetCurrentLevelIndex() const { return fw::PlayerPrefs::GetInt(LevelTextKey, 1); }

void LevelManager::ReloadActiveScene() {
    if (fw::Scene* scene = fw::SceneManager::ActiveScene()) fw::SceneManager::LoadScene(scene->name());
}
