#pragma once
// Which level layout of the scene is shown, and the player's progress. Every layout lives in the one
// game scene; advancing or retrying stores the progress and reloads the scene, and on creation the
// stored layout is activated again.
//
// Stored keys: "LEVEL", the index into `levels` (written as 0 on creation if absent), and "LEVELTEXT",
// the level number shown (read with default 1; counts every level completed and never wraps).

#include <vector>

#include "platform/object/Singleton.h"
#include "platform/object/TypeRegistry.h"

class LevelManager : public fw::Singleton<LevelManager> {
public:
    static constexpr const char* LevelKey = "LEVEL";
    static constexpr const char* LevelTextKey = "LEVELTEXT";

    std::vector<fw::Ref<fw::GameObject>> levels;  // the layouts, in play order

    void Awake() override;

    void LoadNextLevel();
    void ResetLevel();
    int32_t GetCurrentLevelIndex() const;

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& type) {
        type.Field("levels", &LevelManager::levels);
    }

private:
    void LoadLevelAtIndex(int32_t index);
    static void ReloadActiveScene();
};
