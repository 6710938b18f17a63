#pragma once
// A player on an empty test scene: a mover, an animation controller and the controller with its stack
// socket, a carry level of its own, and loose items of three kinds to hand it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/CapacityData.h"
#include "core/SourceData.h"
#include "movement/MoveBase.h"
#include "platform/anim/Animator.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"
#include "player/PlayerAnimationController.h"
#include "player/PlayerController.h"
#include "resources/Source.h"
#include "support/EngineFixture.h"

namespace player_test {

using Main::Scripts::GamePlay::Player::PlayerAnimationController;
using Main::Scripts::GamePlay::Player::PlayerController;
using Main::Scripts::GamePlay::SourceSystem::Source;

// Counts the raisings of whatever event it is added to.
class EventCounter : public fw::Behaviour {
public:
    int32_t count = 0;
    void Count() { ++count; }
};

class PlayerFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        fw::Physics::Reset();
        bronze.type = SourceTypes::Bronze;
        silver.type = SourceTypes::Silver;
        bronzeWire.type = SourceTypes::BronzeWire;
        bronzeWire.stackScale = glm::vec3(0.5f);
        bronzeWire.stackRotation = glm::vec3(0.0f, 90.0f, 0.0f);
        carry.capacity = 10;
    }
    void TearDown() override {
        EngineFixture::TearDown();
        fw::Physics::Reset();
    }

    // The player as the game builds it; `withAnimator` plays the real controller asset.
    PlayerController& Player(bool withMover = true, bool withAnimator = false) {
        fw::GameObject& go = scene().CreateObject("Player");
        if (withMover) mover = &go.AddComponent<MoveBase>();
        fw::GameObject& character = scene().CreateObject("Character", &go.transform());
        fw::GameObject& body = scene().CreateObject("Body", &character.transform());
        // The bones the animator file moves, as in templates/player.json.
        scene().CreateObject("LegL", &character.transform());
        scene().CreateObject("LegR", &character.transform());
        scene().CreateObject("Head", &body.transform());
        scene().CreateObject("ArmL", &body.transform());
        scene().CreateObject("ArmR", &body.transform());
        if (withAnimator) {
            animator = &go.AddComponent<fw::Animator>();
            animator->controller = fw::AssetDatabase::Load<fw::AnimatorController>("animations/player.json");
            go.AddComponent<fw::ParticleSystem>();  // the mining swing's chips
        }
        animation = &go.AddComponent<PlayerAnimationController>();
        animation->playerAnimator = animator;
        PlayerController& player = go.AddComponent<PlayerController>();
        socket = &scene().CreateObject("StackSocket", &go.transform()).transform();
        socket->localPosition = {0.0f, 1.0f, -0.5f};
        player.stackSocket = socket;
        player.capacityData = &carry;
        return player;
    }

    // A loose item lying on the ground, with the collider the player's trigger meets.
    Source& Item(SourceData& data, glm::vec3 position = {2.0f, 0.0f, 0.0f}) {
        fw::GameObject& go = scene().CreateObject("Item" + std::to_string(++_items));
        go.transform().localPosition = position;
        go.AddComponent<fw::SphereCollider>();
        Source& source = go.AddComponent<Source>();
        source.datasets.emplace_back(&data);
        return source;
    }

    static fw::Collider& ColliderOf(Source& source) { return *source.GetComponent<fw::Collider>(); }

    SourceData bronze;
    SourceData silver;
    SourceData bronzeWire;
    CapacityData carry;
    MoveBase* mover = nullptr;
    fw::Animator* animator = nullptr;
    PlayerAnimationController* animation = nullptr;
    fw::Transform* socket = nullptr;

private:
    int32_t _items = 0;
};

}  // namespace player_test
