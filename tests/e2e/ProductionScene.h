/*
 * Resets physics and opens an in-memory preference store before the load, so scripts waking with
 * the scene meet neither leftovers nor a store on disk. The cached pointers are plain and belong
 * to the scene, so they are good only until TearDown. A failed assertion in SetUp leaves later
 * ones null, so a derived SetUp must check HasFatalFailure before using them.
 */
#pragma once
// The production scene loaded from its file, with the player, the factory and the western deposit
// found, for whole-scene tests of the production loop.

#include <gtest/gtest.h>

#include "platform/physics/Physics.h"
#include "platform/prefs/PlayerPrefs.h"
#include "player/PlayerController.h"
#include "resources/Factorie.h"
#include "resources/MineArea.h"
#include "support/EngineFixture.h"

class ProductionScene : public EngineFixture {
protected:
    using PlayerController = Main::Scripts::GamePlay::Player::PlayerController;
    using MineArea = Main::Scripts::GamePlay::MineSystem::MineArea;

    void SetUp() override {
        EngineFixture::SetUp();
        fw::Physics::Reset();
        fw::PlayerPrefs::OpenInMemory();
        ASSERT_TRUE(fw::SceneManager::LoadSceneNow("production"));
        player = PlayerController::Instance();
        factory = scene().FindObjectOfType<Factorie>();
        ASSERT_NE(player, nullptr);
        ASSERT_NE(factory, nullptr);
        for (MineArea* mine : scene().FindObjectsOfType<MineArea>())
            if (mine->gameObject().name == "Mine West") deposit = mine;
        ASSERT_NE(deposit, nullptr);
    }
    void TearDown() override {
        // The base goes first, so whatever it destroys can still reach physics and preferences.
        EngineFixture::TearDown();
        fw::Physics::Reset();
        fw::PlayerPrefs::Close();
    }

    PlayerController* player = nullptr;
    Factorie* factory = nullptr;
    MineArea* deposit = nullptr;
};
