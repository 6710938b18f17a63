#pragma once
// The game scene as a player plays it: loaded from its file with a store in memory, started with a
// scripted touch on START, and a finger that can be held, lifted and steered like a joystick.
// `GameSceneFixture` plays it headless; `GameSceneOn<Fixture>` on another fixture built on
// EngineFixture (the offscreen window of the screenshot tests).

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "economy/MoneyManager.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PlayerPrefs.h"
#include "player/PlayerController.h"
#include "player/PlayerWireMovement.h"
#include "support/EngineFixture.h"
#include "wires/WireArea.h"
#include "wires/WireManager.h"

template <class Base>
class GameSceneOn : public Base {
protected:
    using PlayerController = Main::Scripts::GamePlay::Player::PlayerController;
    using PlayerWireMovement = Main::Scripts::GamePlay::Player::PlayerWireMovement;
    using WireArea = Main::Scripts::GamePlay::WireSystem::WireArea;
    using WireManager = Main::Scripts::GamePlay::WireSystem::WireManager;

    // The START button: bottom centre, 380 canvas units up, on the default 540 x 960 screen (scale 0.5).
    static constexpr glm::vec2 StartPoint{270.0f, 190.0f};
    // Where the finger goes down for the joystick: inside the input panel, clear of the HUD.
    static constexpr glm::vec2 PressPoint{270.0f, 300.0f};
    // Beyond the joystick's radius: full speed.
    static constexpr float DragPixels = 100.0f;
    // Frames of 1/60 s in the opening walk.
    static constexpr int32_t OpeningFrames = 15 * 60;

    void SetUp() override {
        Base::SetUp();
        fw::Physics::Reset();
        fw::PlayerPrefs::OpenInMemory();
    }
    void TearDown() override {
        fw::ScriptedInput::Reset();
        Base::TearDown();
        fw::Physics::Reset();
        fw::PlayerPrefs::Close();
    }

    void LoadGame() {
        ASSERT_TRUE(fw::SceneManager::LoadSceneNow("game"));
        EngineFixture::Frames(1);
        player = PlayerController::Instance();
        ASSERT_NE(player, nullptr);
        walk = player->GetComponent<PlayerWireMovement>();
        wires = WireManager::Instance();
        wallet = MoneyManager::Instance();
        ASSERT_NE(walk, nullptr);
        ASSERT_NE(wires, nullptr);
        ASSERT_NE(wallet, nullptr);
        ASSERT_FALSE(wires->wires.empty());
    }

    void Tap(glm::vec2 point) {
        fw::ScriptedInput::Press(point);
        EngineFixture::Frames(1);
        fw::ScriptedInput::Release();
        EngineFixture::Frames(1);
    }

    void StartGame() { Tap(StartPoint); }

    // Holds the finger still for `frames` frames, then lifts it.
    void Hold(int32_t frames) {
        fw::ScriptedInput::Press(PressPoint);
        EngineFixture::Frames(frames);
        fw::ScriptedInput::Release();
        EngineFixture::Frames(1);
    }

    // The whole opening walk: 15 s of held finger, in presses of three seconds with pauses between.
    void WalkOpeningRoute() {
        for (int32_t held = 0; held < OpeningFrames; held += 180) {
            Hold(180);
            EngineFixture::Frames(10);
        }
        EngineFixture::Frames(30);  // the models slide back and the wire model shrinks
    }

    // Steers the finger towards `target` from where the player stands, frame by frame, until `arrived`
    // holds or the frame budget runs out; the finger stays down. Returns whether it arrived.
    bool WalkTowards(const std::function<glm::vec3()>& target, const std::function<bool()>& arrived,
                     int32_t budget = 900) {
        if (!fw::ScriptedInput::IsPressed()) {
            fw::ScriptedInput::Press(PressPoint);
            EngineFixture::Frames(1);
        }
        for (int32_t frame = 0; frame < budget; ++frame) {
            if (arrived()) return true;
            const glm::vec3 goal = target();
            const glm::vec3 at = player->transform().position();
            const glm::vec2 offset(goal.x - at.x, goal.z - at.z);
            if (glm::length(offset) > 1e-3f)
                fw::ScriptedInput::MoveTo(PressPoint + glm::normalize(offset) * DragPixels);
            EngineFixture::Frames(1);
        }
        return arrived();
    }

    void LiftFinger() {
        if (!fw::ScriptedInput::IsPressed()) return;
        fw::ScriptedInput::Release();
        EngineFixture::Frames(1);
    }

    std::vector<WireArea*> Segments() const {
        std::vector<WireArea*> out;
        for (const fw::Ref<WireArea>& segment : wires->wires) out.push_back(segment.Get());
        return out;
    }

    PlayerController* player = nullptr;
    PlayerWireMovement* walk = nullptr;
    WireManager* wires = nullptr;
    MoneyManager* wallet = nullptr;
};

using GameSceneFixture = GameSceneOn<EngineFixture>;
