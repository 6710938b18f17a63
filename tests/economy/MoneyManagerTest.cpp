// The wallet of the game scene: the flying labels, the delayed change of the balance, the counter,
// and the balance stored under "MONEY", including stores damaged on disk.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/GameManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/GameSceneFixture.h"

namespace {

// Tests that need an opening balance store MONEY before LoadGame, because the wallet picks it up
// while starting. Ordinary money actions count only between StartGame and the end of the game.
class Wallet : public GameSceneFixture {
protected:
    // Flying labels under the HUD canvas, not on their way out.
    std::vector<fw::Text*> Labels() {
        std::vector<fw::Text*> found;
        // A destroyed object can still be found until the frame ends, hence the IsDestroying
        // check.
        for (fw::Text* text : scene().FindObjectsOfType<fw::Text>())
            if (text->gameObject().name == "MoneyLabel" && !text->IsDestroying()) found.push_back(text);
        return found;
    }
    std::string Shown() const { return wallet->moneyText->text; }
    // Takes the price as a positive number and negates it, so Pay(62) sends -62.
    void Pay(float amount) { wallet->OnMoneyAction(glm::vec3(0.0f), true, -amount, false); }
};

}  // namespace

TEST_F(Wallet, APaymentLandsAfterItsLabelFliesAndNeverTakesTheBalanceBelowZero) {
    fw::PlayerPrefs::SetFloat("MONEY", 40.0f);
    LoadGame();
    GameManager::Instance()->StartGame();
    EXPECT_EQ(Shown(), "40.0");

    Pay(62.0f);
    std::vector<fw::Text*> labels = Labels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->text, "-62.0$");
    fw::Ref<fw::GameObject> label(&labels[0]->gameObject());
    EXPECT_TRUE(wallet->HasEnoughBudget(40.0f)) << "the balance waits for the label";
    Frames(59);
    EXPECT_FLOAT_EQ(wallet->CurrentMoney(), 40.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(wallet->CurrentMoney(), 0.0f);
    EXPECT_FLOAT_EQ(fw::PlayerPrefs::GetFloat("MONEY", -1.0f), 0.0f);
    EXPECT_TRUE(label);
    const fw::RectTransform* flown = label->GetComponent<fw::RectTransform>();
    EXPECT_EQ(flown->anchoredPosition, wallet->PanelPoint(flown->sizeDelta, 0).value_or(glm::vec2(-1.0f)));
    Frames(6);
    EXPECT_GT(wallet->moneyPanel->transform().localScale.x, 1.01f) << "the panel pulses as the money lands";
    Frames(54);
    EXPECT_EQ(Shown(), "0.0") << "the counter rolled down to the balance";
    EXPECT_FALSE(label) << "the label left the screen and is gone";
}

TEST_F(Wallet, ALabelStartsOnTheScreenWhereTheMoneyMoved) {
    LoadGame();
    GameManager::Instance()->StartGame();
    const glm::vec3 where = player->transform().position() + glm::vec3(1.0f, 0.0f, 2.0f);
    wallet->OnMoneyAction(where, true, 5.0f, false);
    std::vector<fw::Text*> labels = Labels();
    ASSERT_EQ(labels.size(), 1u);
    // The HUD is an overlay canvas: a label's world position is where it shows, in pixels.
    const glm::vec3 screen = fw::Camera::main()->WorldToScreenPoint(where);
    // Read before any frame runs, since the label leaves its starting point as soon as it is
    // animated.
    const glm::vec3 shown = labels[0]->GetComponent<fw::RectTransform>()->position();
    EXPECT_NEAR(shown.x, screen.x, 0.5f);
    EXPECT_NEAR(shown.y, screen.y, 0.5f);
}

TEST_F(Wallet, CallsBeforeTheStartOrAfterTheEndDoNothingAtAll) {
    fw::PlayerPrefs::SetFloat("MONEY", 30.0f);
    LoadGame();
    Pay(10.0f);
    EXPECT_TRUE(Labels().empty());
    GameManager::Instance()->StartGame();
    GameManager::OnGameWin.Invoke();
    EXPECT_FALSE(wallet->moneyPanel->activeSelf()) << "the panel goes with the end of the game";
    Pay(10.0f);
    wallet->OnMoneyAction(glm::vec3(0.0f), true, 5.0f, false);
    EXPECT_TRUE(Labels().empty());
    // Twice the 60 frames a label needs to land, so a change wrongly queued by the refused calls
    // would show up in the balance.
    Frames(120);
    EXPECT_FLOAT_EQ(wallet->CurrentMoney(), 30.0f);

    // A direct action is taken whatever the state, after the next tween update.
    wallet->OnMoneyAction(glm::vec3(0.0f), false, 5.0f, true);
    Frames(1);
    // 30 + 5: only the direct action counted, neither the two payments of 10 nor the refused gain.
    EXPECT_FLOAT_EQ(wallet->CurrentMoney(), 35.0f);
}

TEST_F(Wallet, TwoGainsInFlightEachMoveTheBalanceAndTheCounterEndsOnIt) {
    LoadGame();
    GameManager::Instance()->StartGame();
    wallet->OnMoneyAction(glm::vec3(0.0f), true, 5.0f, false);
    // The second gain starts halfway through the first one's flight, so they land at frames 60 and
    // 90. Each must add to the balance found at its landing: a target fixed at launch would be 0 +
    // 5 for both and end at 5, not 10.
    Frames(30);
    wallet->OnMoneyAction(glm::vec3(0.0f), true, 5.0f, false);
    EXPECT_EQ(Labels().size(), 2u);
    EXPECT_EQ(Labels()[0]->text, "5.0$");
    Frames(30);
    EXPECT_FLOAT_EQ(wallet->CurrentMoney(), 5.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(wallet->CurrentMoney(), 10.0f);
    EXPECT_TRUE(wallet->HasEnoughBudget(10.0f));
    EXPECT_FALSE(wallet->HasEnoughBudget(10.5f));
    Frames(60);
    EXPECT_EQ(Shown(), "10.0");
}

TEST_F(Wallet, ANewWalletStartsAtZeroAndWritesIt) {
    LoadGame();
    // StartGame is not called here: loading alone sets the balance, fills the counter and writes
    // the key.
    EXPECT_FLOAT_EQ(wallet->CurrentMoney(), 0.0f);
    EXPECT_EQ(Shown(), "0.0");
    ASSERT_TRUE(fw::PlayerPrefs::HasKey("MONEY"));
    EXPECT_FLOAT_EQ(fw::PlayerPrefs::GetFloat("MONEY", -1.0f), 0.0f);
}

// Truncation toward zero, defined for every float a damaged store can hold.
TEST(WalletBalance, AStoredBalanceBecomesAWholeNumberForEveryFloat) {
    constexpr int32_t Max = std::numeric_limits<int32_t>::max();
    constexpr int32_t Min = std::numeric_limits<int32_t>::min();
    // Casting a float outside the int32_t range is undefined in C++, so such values must be caught
    // before the cast. Floats just below 2^31 are 128 apart: 2147483520 still fits, and the next
    // one, 2147483648, is already Max + 1 and becomes Max. Min is exactly -2^31 and needs no
    // rounding. Infinities and NaN give 0 instead of the nearest limit.
    const struct {
        float stored;
        int32_t expected;
    } cases[] = {
        {12.7f, 12},
        {-12.7f, -12},
        {0.0f, 0},
        {2147483520.0f, 2147483520},  // the largest float below 2^31
        {2147483648.0f, Max},
        {3.0e9f, Max},
        {-2147483648.0f, Min},
        {-3.0e9f, Min},
        {std::numeric_limits<float>::infinity(), 0},
        {-std::numeric_limits<float>::infinity(), 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(MoneyManager::TruncateBalance(c.stored), c.expected) << c.stored;
}

// A burst of labels from one spot flies clear of the HUD's panels and of each other all the way, and so
// does a label from just under the HUD's left column, whose straight way up would cross the panels.
TEST_F(Wallet, FlyingLabelsKeepClearOfTheHudAndOfEachOther) {
    LoadGame();
    GameManager::Instance()->StartGame();
    auto onScreen = [](const fw::RectTransform& rect) {
        const auto corners = rect.GetWorldCorners();
        return std::pair{glm::vec2(corners[0]), glm::vec2(corners[2])};
    };
    auto overlap = [](const std::pair<glm::vec2, glm::vec2>& a, const std::pair<glm::vec2, glm::vec2>& b) {
        return a.first.x < b.second.x && b.first.x < a.second.x && a.first.y < b.second.y && b.first.y < a.second.y;
    };
    std::vector<fw::RectTransform*> panels{wallet->moneyPanel->GetComponent<fw::RectTransform>()};
    for (const fw::Ref<fw::RectTransform>& panel : wallet->hudPanels) panels.push_back(panel.Get());
    ASSERT_EQ(panels.size(), 4u);
    auto flyAndCheck = [&] {
        for (int frame = 0; frame < 100; ++frame) {
            const std::vector<fw::Text*> labels = Labels();
            for (size_t i = 0; i < labels.size(); ++i) {
                const auto shown = onScreen(*labels[i]->rectTransform());
                for (const fw::RectTransform* panel : panels)
                    EXPECT_FALSE(overlap(shown, onScreen(*panel))) << "frame " << frame << ": " << labels[i]->text;
                for (size_t j = i + 1; j < labels.size(); ++j)
                    EXPECT_FALSE(overlap(shown, onScreen(*labels[j]->rectTransform())))
                        << "frame " << frame << ": " << labels[i]->text << " runs into " << labels[j]->text;
            }
            Frames(1);
        }
    };
    const glm::vec3 base = player->transform().position();
    for (int i = 0; i < 4; ++i) wallet->OnMoneyAction(base, true, i % 2 ? 5.0f : -25.1f, false);
    flyAndCheck();
    const fw::Camera* camera = fw::Camera::main();
    wallet->OnMoneyAction(camera->ScreenToWorldPoint({20.0f, 900.0f, 20.0f}), true, 5.0f, false);
    flyAndCheck();
}
