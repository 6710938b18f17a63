#pragma once
// Which level layout of the scene is shown, and the player's progress. Every layout lives in the one
// game scene; advancing or retrying stores the progress and reloads the scene, and on creation the
// stored layout is activated again.
//
// Stored keys: "LEVEL", the index into `levels` (written as 0 on creation if absent), and "LEVELTEXT",
// the level number shown (read with default 1; counts every level completed and never wraps). A level
// advance writes both in one transaction. A stored level number outside 1 ... MaxLevelNumber (a damaged
// or edited store) is mended into it on creation, with a warning; the count stops at the top.

#include <vector>

#include "platform/object/Singleton.h"
#include "platform/object/TypeRegistry.h"

class LevelManager : public fw::Singleton<LevelManager> {
public:
    static constexpr const char* LevelKey = "LEVEL";
    static constexpr const char* LevelTextKey = "LEVELTEXT";
    // Far beyond any real play (two minutes a level), and a number the HUD's level panel can show.
    static constexpr int32_t MaxLevelNumber = 999'999;

    std::vector<fw::Ref<fw::GameObject>> levels;  // the layouts, in play order

    void Awake() override;

    void LoadNextLevel();
    void ResetLevel();
    int32_t GetCurrentLevelIndex() const;
    // The stored level number, within 1 ... MaxLevelNumber; for every reader of "LEVELTEXT".
    static int32_t StoredLevelNumber();

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& type) {
        type.Field("levels", &LevelManager::levels);
    }

private:
    void LoadLevelAtIndex(int32_t index);
    static void MendLevelNumber();
    static void ReloadActiveScene();
};
