// Stored values: the input's bytes choose, for each key the game keeps, a value of any type and width
// another program could have stored there, and a level plays its start, its win and the advance to the
// next level on that store. Apart from the file fuzzer of the store, as a level costs far more than a
// store's open: the store's own target keeps its pace.

#include <sqlite3.h>

#include <array>
#include <cstring>

#include "FuzzGame.h"
#include "FuzzSupport.h"
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "platform/object/Scene.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

constexpr std::array<const char*, 6> GameKeys = {"LEVEL",         "LEVELTEXT",     "MONEY",
                                                 "tutorialKey_1", "tutorialKey_2", "tutorialKey_3"};
constexpr int LevelFrames = 3;

// Takes the next `n` bytes of the input (zeros past its end).
struct Bytes {
    const uint8_t* data;
    size_t size;
    void Take(void* out, size_t n) {
        std::memset(out, 0, n);
        const size_t taken = n < size ? n : size;
        std::memcpy(out, data, taken);
        data += taken;
        size -= taken;
    }
};

// A value of the kind the next byte picks: none, an integer, a real or a short text, bound as SQLite
// keeps it, so widths beyond what the game writes reach the game.
void StoreValue(sqlite3* db, const char* key, Bytes& bytes) {
    uint8_t kind = 0;
    bytes.Take(&kind, 1);
    sqlite3_stmt* insert = nullptr;
    if (kind % 4 == 0 || sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES (?1, ?2)", -1, &insert, nullptr))
        return;
    sqlite3_bind_text(insert, 1, key, -1, SQLITE_STATIC);
    if (kind % 4 == 1) {
        sqlite3_int64 value = 0;
        bytes.Take(&value, sizeof value);
        sqlite3_bind_int64(insert, 2, value);
    } else if (kind % 4 == 2) {
        double value = 0;
        bytes.Take(&value, sizeof value);
        sqlite3_bind_double(insert, 2, value);
    } else {
        std::array<char, 8> text{};
        bytes.Take(text.data(), text.size());
        sqlite3_bind_text(insert, 2, text.data(), int(text.size()), SQLITE_TRANSIENT);
    }
    sqlite3_step(insert);
    sqlite3_finalize(insert);
}

void PlayALevelOnHostileValues(const uint8_t* data, size_t size) {
    const std::filesystem::path file = fw::fuzz::ScratchDir() / "hostile.sqlite";
    { fw::PreferenceStore created(file); }
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return;
    Bytes bytes{data, size};
    for (const char* key : GameKeys) StoreValue(db, key, bytes);
    sqlite3_close(db);

    fw::fuzz::ResetGame();
    fw::PlayerPrefs::Open(file);
    if (fw::SceneManager::LoadSceneNow("game")) {
        fw::Engine::RunFrames(LevelFrames);
        if (GameManager* game = GameManager::Instance()) game->StartGame();
        fw::Engine::RunFrames(LevelFrames);
        if (GameManager* game = GameManager::Instance()) game->WinGame();
        if (LevelManager* levels = LevelManager::Instance()) levels->LoadNextLevel();
        fw::Engine::RunFrames(LevelFrames);
    }
    fw::fuzz::ResetGame();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fw::fuzz::SilenceLog();
    fw::fuzz::UseShippedAssets();
    fw::fuzz::EmptyScratchDir();
    PlayALevelOnHostileValues(data, size);
    return 0;
}
