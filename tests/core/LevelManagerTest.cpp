#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <limits>

#include "core/LevelManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/EngineFixture.h"

namespace {

// A scene with `layouts` level layouts under one LevelManager, reloadable by name.
class LevelProgression : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        fw::PlayerPrefs::OpenInMemory();
        Define(3);
    }
    void TearDown() override {
        // The store closes only after the base teardown, so it is still open while that runs.
        EngineFixture::TearDown();
        fw::PlayerPrefs::Close();
    }

    static void Define(int layouts) {
        // The count is captured by value because the builder runs at each later load, long after
        // this call has returned.
        fw::SceneManager::RegisterBuilder("levels", [layouts](fw::Scene& s) {
            LevelManager& manager = s.CreateObject("LevelManager").AddComponent<LevelManager>();
            for (int i = 0; i < layouts; ++i) manager.levels.push_back(&s.CreateObject("Level" + std::to_string(i)));
        });
    }
    static void Load() { ASSERT_TRUE(fw::SceneManager::LoadSceneNow("levels")); }
    // One frame carries out the reload that was asked for. The manager is replaced with the scene,
    // so fetch it again through Manager() instead of keeping a reference.
    static void Reload() {
        fw::Engine::RunFrame(fw::Time::FrameMicros60);
        ASSERT_EQ(fw::SceneManager::ActiveScene()->name(), "levels");
    }
    static LevelManager& Manager() { return *LevelManager::Instance(); }

    // The index of the one active layout; -1 when none or several are active.
    static int ActiveLayout() {
        int active = -1;
        const auto& levels = Manager().levels;
        for (size_t i = 0; i < levels.size(); ++i)
            if (levels[i]->activeSelf()) {
                if (active != -1) return -1;
                active = int(i);
            }
        return active;
    }
};

}  // namespace

TEST_F(LevelProgression, AFreshDeviceStoresLevelZeroAndShowsTheFirstLayoutOnly) {
    Load();
    EXPECT_TRUE(fw::PlayerPrefs::HasKey("LEVEL"));
    EXPECT_EQ(fw::PlayerPrefs::GetInt("LEVEL", -1), 0);
    // No level text is stored before the first advance; the 1 expected below is what the manager
    // answers without the key.
    EXPECT_FALSE(fw::PlayerPrefs::HasKey("LEVELTEXT"));
    EXPECT_EQ(ActiveLayout(), 0);
    EXPECT_EQ(Manager().GetCurrentLevelIndex(), 1);
}

TEST_F(LevelProgression, TwoAdvancesFromAFreshDeviceShowTheThirdLayout) {
    Load();
    Manager().LoadNextLevel();
    Reload();
    EXPECT_EQ(ActiveLayout(), 1);
    Manager().LoadNextLevel();
    Reload();
    // "LEVEL" counts from 0 and "LEVELTEXT" from 1, so two advances leave 2 and 3.
    EXPECT_EQ(fw::PlayerPrefs::GetInt("LEVEL"), 2);
    EXPECT_EQ(fw::PlayerPrefs::GetInt("LEVELTEXT"), 3);
    EXPECT_EQ(ActiveLayout(), 2);
}

TEST_F(LevelProgression, PastTheLastLayoutARandomPickIsStoredAndARetryReplaysIt) {
    // With three layouts the valid indices are 0 to 2: 3 is the first one past the end, 7 lies
    // well beyond.
    for (int stored : {3, 7}) {
        fw::PlayerPrefs::SetInt("LEVEL", stored);
        Load();
        const int picked = fw::PlayerPrefs::GetInt("LEVEL");
        EXPECT_GE(picked, 0);
        EXPECT_LT(picked, 3);
        EXPECT_EQ(ActiveLayout(), picked);

        // The stored pick is now a valid index, so the retry shows it again without a new draw.
        Manager().ResetLevel();
        Reload();
        EXPECT_EQ(fw::PlayerPrefs::GetInt("LEVEL"), picked);
        EXPECT_EQ(ActiveLayout(), picked);
    }
}

TEST_F(LevelProgression, LevelTextCountsOnWithoutWrapping) {
    Load();
    for (int i = 0; i < 5; ++i) {
        Manager().LoadNextLevel();
        Reload();
    }
    // Five advances from 1 give 6 although only three layouts exist. The layout itself is random
    // by then, so the test only asks that exactly one is active.
    EXPECT_EQ(Manager().GetCurrentLevelIndex(), 6);
    EXPECT_NE(ActiveLayout(), -1);
}

TEST_F(LevelProgression, ResetNeverTouchesEitherKey) {
    Load();
    Manager().LoadNextLevel();
    Reload();
    Manager().ResetLevel();
    Reload();
    EXPECT_EQ(fw::PlayerPrefs::GetInt("LEVEL"), 1);
    EXPECT_EQ(fw::PlayerPrefs::GetInt("LEVELTEXT"), 2);
}

TEST_F(LevelProgression, AnEmptyLayoutListIsReportedInsteadOfCrashing) {
    // Takes the place of the three-layout builder from SetUp, so it has to come before Load.
    Define(0);
    fw::LogCapture log;
    Load();
    EXPECT_TRUE(log.Contains("'levels' is empty"));
}

TEST_F(LevelProgression, ADamagedNegativeIndexStillShowsALayout) {
    fw::PlayerPrefs::SetInt("LEVEL", -4);
    Load();
    EXPECT_NE(ActiveLayout(), -1);
    EXPECT_GE(fw::PlayerPrefs::GetInt("LEVEL"), 0);
}

TEST_F(LevelProgression, ALevelNumberOutsideItsRangeIsMendedOnceAndTheCountStopsAtTheTop) {
    const struct {
        int32_t stored;
        int32_t mended;
    } cases[] = {{std::numeric_limits<int32_t>::max(), LevelManager::MaxLevelNumber}, {0, 1}, {-5, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        fw::PlayerPrefs::SetInt("LEVELTEXT", c.stored);
        fw::LogCapture log;
        Load();
        EXPECT_EQ(fw::PlayerPrefs::GetInt("LEVELTEXT"), c.mended);
        EXPECT_EQ(Manager().GetCurrentLevelIndex(), c.mended);
        int warnings = 0;
        for (const fw::LogLine& line : log.lines()) warnings += line.level == fw::LogLevel::Warning;
        EXPECT_EQ(warnings, 1);
        EXPECT_TRUE(log.Contains("stored level number " + std::to_string(c.stored)));
    }
    Manager().LoadNextLevel();  // the count was mended to 1 last: it moves on
    Reload();
    EXPECT_EQ(fw::PlayerPrefs::GetInt("LEVELTEXT"), 2);
    fw::PlayerPrefs::SetInt("LEVELTEXT", LevelManager::MaxLevelNumber);
    Manager().LoadNextLevel();
    Reload();
    EXPECT_EQ(fw::PlayerPrefs::GetInt("LEVELTEXT"), LevelManager::MaxLevelNumber);
}

namespace {

// Registered on every SQLite connection the process opens afterwards, the game's store among them: a
// trigger in the file calls it to kill the process in the middle of a write.
void KillHere(sqlite3_context*, int, sqlite3_value**) { kill(getpid(), SIGKILL); }
int RegisterKillHere(sqlite3* db, char**, const sqlite3_api_routines*) {
    return sqlite3_create_function(db, "kill_here", 0, SQLITE_UTF8, nullptr, KillHere, nullptr, nullptr);
}

}  // namespace

// A crash between the advance's two writes must not leave the next layout under the old level number.
TEST_F(LevelProgression, AKillInsideTheLevelAdvanceKeepsBothKeysAsTheyWere) {
    std::string pattern = (std::filesystem::temp_directory_path() / "fw-level-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path file = std::filesystem::path(pattern) / "prefs.sqlite";
    {
        fw::PreferenceStore store(file);
        store.SetInt("LEVEL", 1);
        store.SetInt("LEVELTEXT", 2);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TRIGGER kill_on_level_number AFTER INSERT ON prefs "
                               "WHEN NEW.key = 'LEVELTEXT' BEGIN SELECT kill_here(); END",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(RegisterKillHere));
        fw::PlayerPrefs::Open(file);
        if (!fw::SceneManager::LoadSceneNow("levels") || fw::PlayerPrefs::Store().IsInMemory()) _exit(1);
        Manager().LoadNextLevel();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the advance was not killed, status " << status;

    sqlite3* db = nullptr;  // without the function here, the store could not prepare its writes
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DROP TRIGGER kill_on_level_number", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    fw::PreferenceStore store(file);
    EXPECT_EQ(store.GetInt("LEVEL"), 1);
    EXPECT_EQ(store.GetInt("LEVELTEXT"), 2);
    std::filesystem::remove_all(pattern);
}
