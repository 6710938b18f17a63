// The balance lives in the store between loads of the game scene: a stored 12.7 starts as 12, what
// was earned is there after a retry, and a damaged "MONEY" starts the level with a defined balance.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "platform/ui/Text.h"
#include "support/GameSceneFixture.h"

namespace {

class BalanceAcrossReload : public GameSceneFixture {
protected:
    // The retry control of the lose panel, as the player presses it.
    void Retry() {
        LevelManager::Instance()->ResetLevel();
        Frames(1);  // the scene reloads at the end of the frame
        wallet = MoneyManager::Instance();
        ASSERT_NE(wallet, nullptr);
    }
};

}  // namespace

TEST_F(BalanceAcrossReload, AStoredBalanceStartsWholeAndWhatWasEarnedSurvivesARetry) {
    fw::PlayerPrefs::SetFloat("MONEY", 12.7f);
    LoadGame();
    EXPECT_FLOAT_EQ(wallet->CurrentMoney(), 12.0f);
    EXPECT_EQ(wallet->moneyText->text, "12.0");
    EXPECT_FLOAT_EQ(fw::PlayerPrefs::GetFloat("MONEY"), 12.0f);

    GameManager::Instance()->StartGame();
    wallet->OnMoneyAction(glm::vec3(0.0f), true, 5.0f, false);
    Frames(60);
    EXPECT_FLOAT_EQ(wallet->CurrentMoney(), 17.0f);

    Retry();
    EXPECT_NE(wallet, nullptr);
    EXPECT_FLOAT_EQ(wallet->CurrentMoney(), 17.0f);
    EXPECT_EQ(wallet->moneyText->text, "17.0");
}

// A balance no play can reach (below 0, beyond what a float counts in whole coins) is mended with a warning.
TEST_F(BalanceAcrossReload, ADamagedStoredBalanceStartsTheLevelWithADefinedOne) {
    constexpr float Max = float(MoneyManager::MaxBalance);
    const struct {
        const char* what;
        std::function<void()> store;
        float expected;
        bool warned;
    } cases[] = {
        {"not a number", [] { fw::PlayerPrefs::SetFloat("MONEY", std::numeric_limits<float>::quiet_NaN()); }, 0.0f,
         true},
        {"infinite", [] { fw::PlayerPrefs::SetFloat("MONEY", std::numeric_limits<float>::infinity()); }, 0.0f, true},
        {"below the range", [] { fw::PlayerPrefs::SetFloat("MONEY", -1.0e30f); }, 0.0f, true},
        {"a debt", [] { fw::PlayerPrefs::SetFloat("MONEY", -12.7f); }, 0.0f, true},
        {"beyond the range", [] { fw::PlayerPrefs::SetFloat("MONEY", 5.0e9f); }, Max, true},
        {"the most there is", [] { fw::PlayerPrefs::SetFloat("MONEY", Max); }, Max, false},
        {"another type", [] { fw::PlayerPrefs::SetString("MONEY", "lots"); }, 0.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fw::PlayerPrefs::DeleteAll();
        c.store();
        fw::LogCapture log;
        LoadGame();
        EXPECT_FLOAT_EQ(wallet->CurrentMoney(), c.expected);
        EXPECT_EQ(log.Contains("the stored balance"), c.warned);
        // Whatever was read, the store now holds the balance the level plays with.
        EXPECT_FLOAT_EQ(fw::PlayerPrefs::GetFloat("MONEY", -1.0f), c.expected);
        EXPECT_FALSE(std::isnan(fw::PlayerPrefs::GetFloat("MONEY", 0.0f)));
    }
}
