#pragma once
// An empty scene with a 40 x 40 floor (its top at y = 0) and helpers that raise the input events the
// way the active input component would.

#include <string>

#include <glm/glm.hpp>

#include "input/InputBase.h"
#include "movement/CharacterControllerFreeMove.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "support/EngineFixture.h"

using TovanMove::Scripts::Core::Movement::CharacterControllerMove::CharacterControllerFreeMove;

class MovementFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        fw::Physics::Reset();
        fw::GameObject& ground = scene().CreateObject("ground");
        ground.transform().localPosition = {0.0f, -0.5f, 0.0f};
        ground.AddComponent<fw::BoxCollider>().size = {40.0f, 1.0f, 40.0f};
    }
    void TearDown() override {
        EngineFixture::TearDown();
        fw::Physics::Reset();
    }

    // A character (capsule of radius 0.5 and height 2 centred on the object: feet at y - 1) with the
    // free mover, allowed to move, standing on the floor unless placed elsewhere.
    CharacterControllerFreeMove& Walker(const glm::vec3& position = {0.0f, 1.05f, 0.0f}) {
        fw::GameObject& go = scene().CreateObject("player");
        go.transform().localPosition = position;
        go.AddComponent<fw::CharacterController>();
        auto& mover = go.AddComponent<CharacterControllerFreeMove>();
        mover.StartMovement();
        return mover;
    }

    static void Press() { InputBase::OnInputPressed.Invoke(); }
    static void Release() { InputBase::OnInputReleased.Invoke(); }
    static void Drag(float x, float y) { InputBase::OnInputDrag.Invoke({x, y}); }
    static glm::vec3 PositionOf(const fw::Component& c) { return c.transform().position(); }
};
