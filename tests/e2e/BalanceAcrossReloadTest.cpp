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

TEST_F(BalanceAcrossReload, ADamagedStoredBalanceStartsTheLevelWithADefinedOne) {
    const struct {
        const char* what;
        std::function<void()> store;
        float expected;
    } cases[] = {
        {"not a number", [] { fw::PlayerPrefs::SetFloat("MONEY", std::numeric_limits<float>::quiet_NaN()); }, 0.0f},
        {"infinite", [] { fw::PlayerPrefs::SetFloat("MONEY", std::numeric_limits<float>::infinity()); }, 0.0f},
        {"below the range", [] { fw::PlayerPrefs::SetFloat("MONEY", -5.0e9f); },
         static_cast<float>(std::numeric_limits<int32_t>::min())},
        {"beyond the range", [] { fw::PlayerPrefs::SetFloat("MONEY", 5.0e9f); },
         static_cast<float>(std::numeric_limits<int32_t>::max())},
        {"another type", [] { fw::PlayerPrefs::SetString("MONEY", "lots"); }, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fw::PlayerPrefs::DeleteAll();
        c.store();
        LoadGame();
        EXPECT_FLOAT_EQ(wallet->CurrentMoney(), c.expected);
        // Whatever was read, the store now holds the balance the level plays with.
        EXPECT_FLOAT_EQ(fw::PlayerPrefs::GetFloat("MONEY", -1.0f), c.expected);
        EXPECT_FALSE(std::isnan(fw::PlayerPrefs::GetFloat("MONEY", 0.0f)));
    }
}
