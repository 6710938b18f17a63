#pragma once
// The shipped game scene with its first layout's turret and pad, the wallet open for payments (the game
// is running, but neither the opening walk nor the waves are under way) and the player moved by hand.
// Notes every bullet that shows up, with the moment it was first seen.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "core/StateManager.h"
#include "core/UIManager.h"
#include "economy/MoneyManager.h"
#include "enemies/LevelFixture.h"
#include "input/InputBase.h"
#include "platform/object/Scene.h"
#include "platform/time/Time.h"
#include "turret/Turret.h"
#include "turret/TurretArea.h"
#include "turret/TurretBullet.h"
#include "turret/TurretController.h"

class TurretFixture : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        bullets.clear();
        shotTimes.clear();
        pad = scene().FindObjectOfType<TurretArea>();
        gun = scene().FindObjectOfType<TurretController>();
        wallet = MoneyManager::Instance();
        ASSERT_NE(pad, nullptr);
        ASSERT_NE(gun, nullptr);
        ASSERT_NE(wallet, nullptr);
        ASSERT_EQ(pad->turretController.Get(), gun);
        // Payments count only while the game runs.
        StateManager::Instance()->StartGame();
        Frames(1);
    }

    void SetMoney(float amount) { wallet->UpdateMoney(amount - wallet->CurrentMoney(), false); }
    float Money() const { return wallet->CurrentMoney(); }

    // Moves the player; the volumes it lands in hear it at the next physics step.
    void PutPlayer(glm::vec3 position) { player->transform().SetPosition(position); }
    void StepOnPad() { PutPlayer(pad->transform().position()); }
    // Well away from the pad, the turret and the mines.
    void StepAside() { PutPlayer(glm::vec3(-2.0f, 0.0f, -6.0f)); }
    void StepIntoTurret() { PutPlayer(gun->transform().position() + glm::vec3(0.0f, 0.0f, -1.2f)); }

    // Pays for the turret with the wallet's own price and waits until it can be entered.
    void Buy() {
        SetMoney(static_cast<float>(wallet->TurretUnlockAmount()));
        StepOnPad();
        Run(2.1f);
        StepAside();
        Run(0.1f);
        ASSERT_TRUE(gun->CanBeEntered());
    }
    // Enters the turret and waits until it is ready to fire.
    void Man() {
        StepIntoTurret();
        Run(TurretController::EntryDelay + 0.05f);
        ASSERT_TRUE(gun->OnUsage());
    }

    static void Press() { InputBase::OnInputPressed.Invoke(); }
    static void Release() { InputBase::OnInputReleased.Invoke(); }

    void Run(float seconds) {
        const int32_t frames = static_cast<int32_t>(std::lround(seconds * 60.0f));
        for (int32_t i = 0; i < frames; ++i) {
            Frames(1);
            NoteBullets();
        }
    }
    void NoteBullets() {
        for (TurretBullet* bullet : scene().FindObjectsOfType<TurretBullet>())
            if (bullets.insert(Key(bullet->Id())).second) shotTimes.push_back(fw::Time::time());
    }
    int32_t Shots() const { return static_cast<int32_t>(shotTimes.size()); }
    int32_t ShotsLeft() const { return gun->turret->AmmoAmount(); }
    std::string Label() const { return gun->content->text; }

    TurretArea* pad = nullptr;
    TurretController* gun = nullptr;
    MoneyManager* wallet = nullptr;
    std::set<uint64_t> bullets;
    std::vector<float> shotTimes;
};
