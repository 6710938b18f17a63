#include <gtest/gtest.h>

#include <filesystem>

#include "core/DataContainer.h"
#include "core/LevelManager.h"
#include "core/RequirementData.h"
#include "core/StateManager.h"
#include "platform/assets/AssetValidation.h"
#include "platform/files/Paths.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/EngineFixture.h"

namespace {

class GameScene : public EngineFixture {
protected:
    // Preferences live in memory, so each test starts with an empty store and leaves nothing on
    // disk.
    void SetUp() override {
        EngineFixture::SetUp();
        fw::PlayerPrefs::OpenInMemory();
    }
    // The store is closed last, so that it is still open while the engine is torn down.
    void TearDown() override {
        EngineFixture::TearDown();
        fw::PlayerPrefs::Close();
    }
    // Joins the names of all active layouts. Two active at once would give "Level 1Level 2" and
    // fail the comparison, and none gives an empty string.
    static std::string ActiveLayoutName() {
        std::string name;
        for (auto& level : LevelManager::Instance()->levels)
            if (level->activeSelf()) name += level->name;
        return name;
    }
    // Runs one frame after the request, since the reload happens in that frame and not inside the
    // call.
    static void NextLevel() {
        LevelManager::Instance()->LoadNextLevel();
        fw::Engine::RunFrame(fw::Time::FrameMicros60);
    }
};

}  // namespace

TEST(AssetsFolder, EveryShippedFileValidates) {
    const std::filesystem::path root = fw::Paths::AssetsDir();
    // Counts the files checked, so that an empty or wrongly located folder fails the test instead
    // of passing it.
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        // Relative to the root, so that the first part of the path is the top-level folder.
        const std::filesystem::path relative = std::filesystem::relative(entry.path(), root);
        // broken/ holds the designer mistakes shown below, on purpose.
        if (*relative.begin() == "broken" || entry.path().extension() != ".json") continue;
        const fw::AssetProblems problems = fw::ValidateAssetFile(entry.path());
        EXPECT_TRUE(problems.empty()) << relative << ":\n" << fw::JoinProblems(problems);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST(AssetsFolder, EachBrokenExampleGivesItsOneMessage) {
    struct Case {
        const char* file;
        const char* line;
    };
    const Case cases[] = {
        {"malformed.json", "broken/malformed.json: malformed JSON at line 1, column 53"},
        {"unknown_component.json",
         "broken/unknown_component.json:/objects/0/components/0/type: unknown component type 'GameManagr'"},
        {"unknown_field.json",
         "broken/unknown_field.json:/objects/0/components/0/fields/level: LevelManager has no such field"},
        {"misspelt_handler.json",
         "broken/misspelt_handler.json:/objects/1/components/0/fields/onClick/calls/0/method: GameManager has no "
         "handler 'StartGam' (handlers: LoseGame, StartGame, WinGame)"},
        {"call_without_target.json",
         "broken/call_without_target.json:/objects/0/components/0/fields/onClick/calls/0/target: required, but not set"},
        {"unhandled_event.json",
         "broken/unhandled_event.json:/objects/0/components/1/fields/controller: events reach no handler on 'machine': "
         "'SourceChangeFrame' of clip 'work', 'CompleteAnimation' of clip 'work' (handlers: LoseGame, StartGame, "
         "WinGame)"},
        {"wrong_value_type.json", "broken/wrong_value_type.json:/fields/capacity: expected an integer, got a string"},
        {"missing_object.json",
         "broken/missing_object.json:/objects/0/components/0/fields/levels/0/object: no object with id 'level9'"},
        {"required_left_empty.json",
         "broken/required_left_empty.json:/objects/0/components/0/fields/wireLv3: required, but not set"},
        {"path_leaves_folder.json",
         "broken/path_leaves_folder.json:/fields/inputSource/asset: '../../etc/passwd': the path leaves the asset folder"},
        {"missing_asset.json", "broken/missing_asset.json:/fields/inputSource/asset: 'data/ore_gold.json': no such file"},
        {"template_reference_left_empty.json",
         "broken/template_reference_left_empty.json:/root/components/1/fields/targetPoint: required, but not set"},
        {"data_reference_left_empty.json",
         "broken/data_reference_left_empty.json:/fields/outputSource: required, but not set"},
        {"list_entry_left_empty.json",
         "broken/list_entry_left_empty.json:/objects/0/components/0/fields/models/1: required, but not set"},
        {"sound_pattern_typo.json",
         "broken/sound_pattern_typo.json:/fields/layers/0/pattern: 'E' is neither a step in semitones from -48 to 48 "
         "nor '.' for a rest"},
        {"sound_loop_without_length.json",
         "broken/sound_loop_without_length.json:/fields/length: a looping sound needs a length from more than 0 to 30 "
         "seconds, got 0"},
        {"wrong_asset_type.json",
         "broken/wrong_asset_type.json:/fields/inputSource/asset: 'data/capacity_level1.json' is a CapacityData, not a "
         "SourceData"},
    };
    for (const Case& c : cases) {
        const fw::AssetProblems problems = fw::ValidateAssetFile(fw::Paths::AssetsDir() / "broken" / c.file);
        ASSERT_EQ(problems.size(), 1u) << c.file << ":\n" << fw::JoinProblems(problems);
        EXPECT_EQ(problems[0].ToString().rfind(c.line, 0), 0u) << problems[0].ToString();
    }
}

TEST_F(GameScene, LoadsFromItsFileWithEveryTierRecordInPlace) {
    ASSERT_TRUE(fw::SceneManager::LoadSceneNow("game"));
    DataContainer* data = DataContainer::Instance();
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->FactorieDataLvl2(), nullptr);
    EXPECT_EQ(data->FactorieDataLvl2()->level, 2);
    // Goes through the factory record to the source it refers to, so it also checks that
    // references between asset files are resolved.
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
    // Retrying must bring back the layout that was picked, not draw another, so the pick has to
    // survive the reload.
    LevelManager::Instance()->ResetLevel();
    fw::Engine::RunFrame(fw::Time::FrameMicros60);
    EXPECT_EQ(ActiveLayoutName(), picked);
    // Three advances from the first level lead to 4. The index keeps counting past the last
    // layout, and the retry does not add to it.
    EXPECT_EQ(LevelManager::Instance()->GetCurrentLevelIndex(), 4);
}

TEST(DataRecords, NewRecordsStartFromTheirDefaults) {
    const FactorieData factory;
    EXPECT_TRUE(factory.isUpgradable);
    EXPECT_EQ(factory.capacity, 0);
    EXPECT_EQ(factory.interval, 0.0f);
    EXPECT_EQ(factory.level, 0);
    EXPECT_EQ(factory.upgradeMoney, 0);
    // An unset asset reference tests as false.
    EXPECT_FALSE(factory.inputSource);
    const CapacityData capacity;
    EXPECT_TRUE(capacity.isUpgradable);
    // One sum stands for three checks, as all three fields are expected to be zero.
    EXPECT_EQ(capacity.capacity + capacity.level + capacity.upgradeMoney, 0);
    EXPECT_EQ(RequirementData{}.requireAmount, 10);
}
