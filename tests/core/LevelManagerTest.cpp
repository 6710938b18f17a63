/*
 * Loads a small scene of level layouts again and again and checks which layout is active and what
 * the preference store holds afterwards. The scene is rebuilt on each load, so progress carries
 * over through the "LEVEL" and "LEVELTEXT" keys. A test loads the scene, asks the manager to
 * advance or retry, runs one frame for the reload, and then looks at the newly built manager.
 */
#include <gtest/gtest.h>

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
