// The turret's pad on the shipped game scene: the price, the four instalments, the unlock and the ring
// that follows the turret's cooldown.

#include <gtest/gtest.h>

#include <string>

#include "TurretFixture.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"

namespace {

using TurretPad = TurretFixture;

TEST_F(TurretPad, ShowsTheWalletsPriceAndKeepsTheTurretLockedAndHidden) {
    EXPECT_EQ(pad->moneyText->text, "$" + std::to_string(wallet->TurretUnlockAmount()));
    EXPECT_FALSE(gun->CanBeEntered());
    EXPECT_EQ(pad->modelSocket->localScale, glm::vec3(0.0f));
    EXPECT_EQ(pad->useArea->localScale, glm::vec3(0.0f));
    // Walking into the locked turret does nothing.
    StepIntoTurret();
    Run(1.5f);
    EXPECT_FALSE(player->IsUsingTurret());
    EXPECT_FALSE(gun->OnUsage());
}

TEST_F(TurretPad, APriceOf100PaysFourQuartersAndTheTurretCanBeEnteredTwoSecondsAfterTheStep) {
    wallet->turretUnlockAmount = 100;
    SetMoney(100.0f);
    StepOnPad();
    Frames(1);  // the step that hears the player
    ASSERT_TRUE(pad->IsBuying());
    const float stepped = fw::Time::time();
    // Each quarter lands in the wallet a second after it is paid: at 1, 1.25, 1.5 and 1.75 s.
    std::vector<float> balances;
    for (int32_t quarter = 0; quarter < 4; ++quarter) {
        Run(stepped + 1.1f + 0.25f * static_cast<float>(quarter) - fw::Time::time());
        balances.push_back(Money());
    }
    EXPECT_EQ(balances, (std::vector<float>{75.0f, 50.0f, 25.0f, 0.0f}));
    EXPECT_FALSE(gun->CanBeEntered()) << "the model is still growing";
    Run(stepped + 2.05f - fw::Time::time());
    EXPECT_TRUE(gun->CanBeEntered());
    EXPECT_EQ(pad->startArea->localScale, glm::vec3(0.0f));
    EXPECT_EQ(pad->useArea->localScale, glm::vec3(TurretArea::UseAreaScale));
    EXPECT_EQ(pad->modelSocket->localScale, glm::vec3(TurretArea::ModelScale));
    EXPECT_EQ(pad->GetComponent<fw::Collider>(), nullptr);
    EXPECT_EQ(pad->GetComponent<fw::Rigidbody>(), nullptr);
    Run(1.0f);  // the effect sinks for 2 s after the unlock
    EXPECT_NEAR(pad->vfx->transform().localPosition.y, -5.0f, 1e-4f);
}

TEST_F(TurretPad, PaysOnlyWithTheWholePriceAndKeepsTheRemainderOfAQuarter) {
    struct Case {
        int32_t price;
        float money;
        bool buys;
        float left;
    };
    bool first = true;
    for (const Case c : {Case{250, 250.0f, true, 2.0f}, Case{100, 99.0f, false, 99.0f}, Case{100, 160.0f, true, 60.0f}}) {
        SCOPED_TRACE(testing::Message() << "price " << c.price << ", money " << c.money);
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        wallet->turretUnlockAmount = c.price;
        SetMoney(c.money);
        StepOnPad();
        Run(2.1f);
        EXPECT_EQ(Money(), c.left);
        EXPECT_EQ(gun->CanBeEntered(), c.buys);
    }
}

TEST_F(TurretPad, WithTooLittleMoneyALaterStepWithEnoughBuys) {
    wallet->turretUnlockAmount = 100;
    SetMoney(99.0f);
    StepOnPad();
    Run(0.5f);
    EXPECT_FALSE(pad->IsBuying());
    // Money earned while standing on the pad is not seen until the player steps on again.
    SetMoney(100.0f);
    Run(0.5f);
    EXPECT_FALSE(pad->IsBuying());
    StepAside();
    Run(0.1f);
    StepOnPad();
    Run(0.1f);
    EXPECT_TRUE(pad->IsBuying());
}

TEST_F(TurretPad, TheRingClosesForTheCooldownAndOpensWhenTheTurretIsReadyAgain) {
    Buy();
    gun->OnCooldownStart.Invoke();
    Run(0.5f);
    EXPECT_EQ(pad->useArea->localScale, glm::vec3(0.0f));
    gun->OnCooldownComplete.Invoke();
    Run(0.5f);
    EXPECT_EQ(pad->useArea->localScale, glm::vec3(TurretArea::UseAreaScale));
}

}  // namespace
