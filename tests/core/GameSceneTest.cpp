#include <gtest/gtest.h>

#include <filesystem>

#include "core/DataContainer.h"
#include "core/LevelManager.h"
#include "core/RequirementData.h"
#include "core/StateManager.h"
#include "platform/assets/AssetValidation.h"
#include "platform/paths/Paths.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/EngineFixture.h"

namespace {

class GameScene : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        fw::PlayerPrefs::OpenInMemory();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        fw::PlayerPrefs::Close();
    }
    static std::string ActiveLayoutName() {
        std::string name;
        for (auto& level : LevelManager::Instance()->levels)
            if (level->activeSelf()) name += level->name;
        return name;
    }
    static void NextLevel() {
        LevelManager::Instance()->LoadNextLevel();
        fw::Engine::RunFrame(fw::Time::FrameMicros60);
    }
};

}  // namespace

TEST(AssetsFolder, EveryShippedFileValidates) {
    const std::filesystem::path root = fw::Paths::AssetsDir();
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::filesystem::path relative = std::filesystem::relative(entry.path(), root);
        // examples/ is the loader's own test folder, broken files included.
        if (*relative.begin() == "examples" || entry.path().extension() != ".json") continue;
        const fw::AssetProblems problems = fw::ValidateAssetFile(entry.path());
        EXPECT_TRUE(problems.empty()) << relative << ":\n" << fw::JoinProblems(problems);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST_F(GameScene, LoadsFromItsFileWithEveryTierRecordInPlace) {
    ASSERT_TRUE(fw::SceneManager::LoadSceneNow("game"));
    DataContainer* data = DataContainer::Instance();
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->FactorieDataLvl2(), nullptr);
    EXPECT_EQ(data->FactorieDataLvl2()->level, 2);
    EXPECT_EQ(data->FactorieDataLvl3()->outputSource->type, SourceTypes::PlatinumWire);
    EXPECT_EQ(data->SourceLvl2()->type, SourceTypes::Silver);
    EXPECT_EQ(data->WireLvl1()->type, SourceTypes::BronzeWire);
    EXPECT_EQ(data->CapacityLvl3()->level, 3);
    EXPECT_FALSE(data->CapacityLvl3()->isUpgradable);
    EXPECT_EQ(StateManager::Instance()->CurrentState(), GameState::None);
}

TEST_F(GameScene, ShowsTheFirstLayoutOnAFreshStoreAndAdvancesAcrossReloads) {
    ASSERT_TRUE(fw::SceneManager::LoadSceneNow("game"));
    EXPECT_EQ(ActiveLayoutName(), "Level 1");
    NextLevel();
    EXPECT_EQ(ActiveLayoutName(), "Level 2");
    NextLevel();
    EXPECT_EQ(ActiveLayoutName(), "Level 3");
    NextLevel();  // past the last: a random layout, remembered for a retry
    const std::string picked = ActiveLayoutName();
    EXPECT_FALSE(picked.empty());
    LevelManager::Instance()->ResetLevel();
    fw::Engine::RunFrame(fw::Time::FrameMicros60);
    EXPECT_EQ(ActiveLayoutName(), picked);
    EXPECT_EQ(LevelManager::Instance()->GetCurrentLevelIndex(), 4);
}

TEST(DataRecords, NewRecordsStartFromTheirDefaults) {
    const FactorieData factory;
    EXPECT_TRUE(factory.isUpgradable);
    EXPECT_EQ(factory.capacity, 0);
    EXPECT_EQ(factory.interval, 0.0f);
    EXPECT_EQ(factory.level, 0);
    EXPECT_EQ(factory.upgradeMoney, 0);
    EXPECT_FALSE(factory.inputSource);
    const CapacityData capacity;
    EXPECT_TRUE(capacity.isUpgradable);
    EXPECT_EQ(capacity.capacity + capacity.level + capacity.upgradeMoney, 0);
    EXPECT_EQ(RequirementData{}.requireAmount, 10);
}
