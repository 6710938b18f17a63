// The upgrade pads of the game scene: the entry check, the four instalments, the upgrade at one second
// and the labels of each level.

#include <gtest/gtest.h>

#include "core/DataContainer.h"
#include "core/GameManager.h"
#include "economy/CapacityUpgrade.h"
#include "economy/FactorieUpgrade.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"
#include "resources/Factorie.h"
#include "support/GameSceneFixture.h"

namespace {

using Main::Scripts::GamePlay::CapacityUpgrade::CapacityUpgrade;

// Moves the player on and off the upgrade pads of the loaded game scene and counts frames to see
// when money leaves and levels change. Load must come first in a test: it stores the balance,
// loads the scene, fills the two pad pointers and starts the game. StepOnto and StepOff then
// produce the entries, and the tests read the wallet, the level data and the label texts. Frame
// counts are taken from the frame in which a payment starts.
class UpgradePads : public GameSceneFixture {
protected:
    void Load(float money) {
        fw::PlayerPrefs::SetFloat("MONEY", money);
        LoadGame();
        capacity = scene().FindObjectOfType<CapacityUpgrade>();
        factory = scene().FindObjectOfType<Factorie>();
        ASSERT_NE(capacity, nullptr);
        ASSERT_NE(factory, nullptr);
        GameManager::Instance()->StartGame();
        Frames(1);
    }
    // The player put down on the pad; returns after the frame whose physics step heard the entry (a
    // frame of 1/60 s holds at most one step of 0.02 s), or after three frames when nothing started.
    template <class Pad>
    void StepOnto(const Pad& pad) {
        player->transform().SetPosition(pad.transform().position());
        for (int32_t frame = 0; frame < 3 && !pad.IsPaying(); ++frame) Frames(1);
    }
    void StepOff() {
        // Lands at (-3, 0, -3). Two frames last 0.033 s, so at least one physics step of 0.02 s
        // notices the exit before the next entry.
        player->transform().SetPosition(glm::vec3(0.0f, 0.0f, -3.0f) + away);
        Frames(2);
    }

    CapacityUpgrade* capacity = nullptr;
    Factorie* factory = nullptr;
    glm::vec3 away{-3.0f, 0.0f, 0.0f};
};

}  // namespace

TEST_F(UpgradePads, ThePriceGoesOutInFourQuartersAndTheUpgradeFollowsAtOneSecond) {
    Load(100.0f);
    DataContainer* data = DataContainer::Instance();
    ASSERT_EQ(capacity->data.Get(), data->CapacityLvl1());
    ASSERT_EQ(capacity->data->upgradeMoney, 100);
    EXPECT_EQ(capacity->contentText->text, "CAPACITY");
    EXPECT_EQ(capacity->levelText->text, "LEVEL 1");
    EXPECT_EQ(capacity->moneyText->text, "$100");

    ASSERT_NE(capacity->paymentRing.Get(), nullptr);
    EXPECT_EQ(capacity->paymentRing->fillAmount, 0.0f);
    StepOnto(*capacity);  // exactly the price is enough
    ASSERT_TRUE(capacity->IsPaying());
    Frames(30);
    EXPECT_NEAR(capacity->paymentRing->fillAmount, 0.5f, 0.02f) << "the ring fills evenly over the second";
    Frames(29);  // four waits of 0.25 s: the upgrade comes in the 60th frame after the entry
    EXPECT_EQ(capacity->data.Get(), data->CapacityLvl1());
    EXPECT_GT(capacity->paymentRing->fillAmount, 0.95f);
    Frames(1);
    EXPECT_EQ(capacity->paymentRing->fillAmount, 0.0f) << "empty again once paid";
    EXPECT_EQ(capacity->data.Get(), data->CapacityLvl2());
    EXPECT_FALSE(capacity->IsPaying());
    EXPECT_EQ(player->capacityData.Get(), data->CapacityLvl2()) << "the player switched its carry limit";
    EXPECT_EQ(capacity->contentText->text, "CAPACITY");
    EXPECT_EQ(capacity->levelText->text, "LEVEL 2");
    EXPECT_EQ(capacity->moneyText->text, "$250");
    Frames(60);
    EXPECT_FLOAT_EQ(wallet->CurrentMoney(), 0.0f);
    EXPECT_EQ(capacity->model->localRotation, glm::quat(1, 0, 0, 0)) << "the shake ends where it began";
}

TEST_F(UpgradePads, ThePriceLessItsRemainderIsTakenAndTheLastLevelReadsMax) {
    Load(300.0f);
    DataContainer* data = DataContainer::Instance();
    capacity->data = data->CapacityLvl2();  // 250 to the last level
    // The level was set by hand, so the labels have to be refreshed here.
    capacity->ValidateContent();
    const float vfxY = capacity->vfx->transform().localPosition.y;

    StepOnto(*capacity);
    // 185 frames are 3.08 s, five frames more than the 1 s and 2 s need.
    Frames(185);  // the upgrade at 1 s, then the particles sink for 2 s
    // A quarter of 250 is 62.5, of which 62 is taken: four times 62 is 248, and 52 of the 300
    // stay.
    EXPECT_FLOAT_EQ(wallet->CurrentMoney(), 300.0f - 248.0f);
    EXPECT_EQ(capacity->data.Get(), data->CapacityLvl3());
    EXPECT_EQ(capacity->contentText->text, "MAX");
    EXPECT_EQ(capacity->levelText->text, "LEVEL 3");
    EXPECT_EQ(capacity->moneyText->text, "MAX");
    EXPECT_NEAR(capacity->vfx->transform().localPosition.y, -5.0f, 1e-4f) << "from " << vfxY;

    StepOff();
    StepOnto(*capacity);
    EXPECT_FALSE(capacity->IsPaying()) << "nothing more is offered";
}

TEST_F(UpgradePads, TooLittleMoneyOnEntryBuysNothingUntilThePlayerStepsOnAgain) {
    Load(99.0f);
    StepOnto(*capacity);
    EXPECT_FALSE(capacity->IsPaying());
    // Adds the missing 1 while the player still stands on the pad, so the balance reaches the
    // price without a new entry.
    wallet->OnMoneyAction(glm::vec3(0.0f), false, 1.0f, true);
    Frames(2);
    ASSERT_FLOAT_EQ(wallet->CurrentMoney(), 100.0f);
    EXPECT_FALSE(capacity->IsPaying()) << "the money is checked on entry only";
    StepOff();
    StepOnto(*capacity);
    EXPECT_TRUE(capacity->IsPaying());
}

TEST_F(UpgradePads, AGameThatEndsDuringThePaymentStillGetsItsUpgrade) {
    Load(100.0f);
    StepOnto(*capacity);
    ASSERT_TRUE(capacity->IsPaying());
    // One quarter, 25 of the 100, is gone by now. The end of the game stops the other three but
    // not the upgrade.
    GameManager::OnGameWin.Invoke();
    Frames(120);
    EXPECT_EQ(capacity->data.Get(), DataContainer::Instance()->CapacityLvl2());
    EXPECT_FLOAT_EQ(wallet->CurrentMoney(), 75.0f) << "only the instalment paid before the end was taken";
}

TEST_F(UpgradePads, TwoPadsStartedWithinASecondBothPassAgainstTheSameBalance) {
    Load(150.0f);
    auto* factoryPad = dynamic_cast<FactorieUpgrade*>(factory->upgrade.Get());
    ASSERT_NE(factoryPad, nullptr);
    ASSERT_EQ(factory->Data()->upgradeMoney, 150);
    StepOnto(*capacity);
    // The player goes straight from one pad to the other without StepOff. The first payment runs
    // on although its pad has been left.
    StepOnto(*factoryPad);
    EXPECT_TRUE(capacity->IsPaying());
    EXPECT_TRUE(factoryPad->IsPaying());
    float lowest = wallet->CurrentMoney();
    for (int32_t frame = 0; frame < 180; ++frame) {
        // The label is read after each frame, because a dip below zero could be over by the end.
        // The prices add up to 250 against a balance of 150.
        Frames(1);
        lowest = std::min(lowest, std::stof(wallet->moneyText->text));
    }
    EXPECT_EQ(factory->Data()->level, 2);
    EXPECT_EQ(capacity->data->level, 2);
    EXPECT_FLOAT_EQ(wallet->CurrentMoney(), 0.0f);
    EXPECT_GE(lowest, 0.0f) << "the counter never shows less than nothing";
}
