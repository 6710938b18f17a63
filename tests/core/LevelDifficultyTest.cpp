// Levels past the layouts: the shipped rule of the game scene, and the factor it follows.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "core/LevelDifficulty.h"
#include "core/LevelManager.h"
#include "economy/FactorieUpgrade.h"
#include "enemies/WaveManager.h"
#include "platform/ui/Text.h"
#include "resources/Factorie.h"
#include "support/EngineFixture.h"
#include "support/GameSceneFixture.h"

namespace {

class LevelDifficultyFactor : public EngineFixture {};

class LevelDifficultyRule : public GameSceneFixture {
protected:
    // The waves' amounts and the first factory pad's label as the game scene loads at a level number.
    struct Seen {
        std::vector<int32_t> amounts;
        std::string price;
        float scale = 0.0f;
    };
    Seen LoadAt(int32_t level) {
        fw::PlayerPrefs::DeleteAll();
        fw::PlayerPrefs::SetInt(LevelManager::LevelTextKey, level);
        LoadGame();
        Seen seen;
        for (const WaveData& wave : WaveManager::Instance()->waves) seen.amounts.push_back(wave.enemyAmount);
        if (auto* pad = dynamic_cast<FactorieUpgrade*>(scene().FindObjectOfType<Factorie>()->upgrade.Get()))
            seen.price = pad->moneyText->text;
        seen.scale = LevelDifficulty::Scale();
        return seen;
    }
};

}  // namespace

TEST_F(LevelDifficultyFactor, GrowsFromItsLevelByItsStepUpToItsCap) {
    LevelDifficulty& rule = scene().CreateObject("difficulty").AddComponent<LevelDifficulty>();
    rule.fromLevel = 4;
    rule.growthPerLevel = 0.1f;
    rule.maxScale = 1.5f;
    struct Case {
        int32_t level;
        float scale;
    };
    const Case cases[] = {{1, 1.0f}, {3, 1.0f}, {4, 1.1f}, {5, 1.2f}, {8, 1.5f}, {10, 1.5f}, {INT_MAX, 1.5f},
                          {-7, 1.0f}};
    for (const Case& c : cases) EXPECT_NEAR(rule.ScaleAt(c.level), c.scale, 1e-5f) << "level " << c.level;
    // A cap below 1 and a negative step make nothing easier than the layouts as designed.
    rule.maxScale = 0.5f;
    EXPECT_EQ(rule.ScaleAt(10), 1.0f);
    rule.maxScale = 2.0f;
    rule.growthPerLevel = -0.3f;
    EXPECT_EQ(rule.ScaleAt(10), 1.0f);
}

// The shipped rule: the first three levels play the layouts as designed; level 10 sends every wave
// half again as big and asks half again as much at the pads, rounded to whole enemies and money.
TEST_F(LevelDifficultyRule, TheShippedSceneSendsBiggerWavesAndAsksMoreFromItsFourthLevelOn) {
    const Seen first = LoadAt(1);
    EXPECT_EQ(first.scale, 1.0f);
    EXPECT_EQ(LoadAt(3).amounts, first.amounts);
    const int32_t price = scene().FindObjectOfType<Factorie>()->Data()->upgradeMoney;
    EXPECT_EQ(first.price, "$" + std::to_string(price));

    const Seen tenth = LoadAt(10);
    EXPECT_GT(tenth.scale, 1.0f);
    ASSERT_EQ(tenth.amounts.size(), first.amounts.size());
    for (size_t i = 0; i < first.amounts.size(); ++i)
        EXPECT_EQ(tenth.amounts[i], std::lround(first.amounts[i] * tenth.scale)) << "wave " << i;
    EXPECT_EQ(tenth.price, "$" + std::to_string(std::lround(price * tenth.scale)));
}
