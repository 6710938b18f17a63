#pragma once
// A scene to build physics cases in, and a component that records the trigger callbacks it hears.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/time/Time.h"

namespace fw::test {

class TriggerLog : public Behaviour {
public:
    std::vector<std::string> lines;  // "enter other", "stay other", "exit other"

    void OnTriggerEnter(Collider& other) override { lines.push_back("enter " + other.gameObject().name); }
    void OnTriggerStay(Collider& other) override { lines.push_back("stay " + other.gameObject().name); }
    void OnTriggerExit(Collider& other) override { lines.push_back("exit " + other.gameObject().name); }

    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines) n += l == line;
        return n;
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Physics::Reset();
        SceneManager::RegisterBuilder("physics-test", [](Scene&) {});
        ASSERT_TRUE(SceneManager::LoadSceneNow("physics-test"));
    }
    void TearDown() override {
        Engine::Reset();
        Physics::Reset();
    }

    Scene& scene() { return *SceneManager::ActiveScene(); }

    GameObject& Object(const std::string& name, const glm::vec3& position) {
        GameObject& go = scene().CreateObject(name);
        go.transform().localPosition = position;
        return go;
    }
    BoxCollider& Box(const std::string& name, const glm::vec3& position, const glm::vec3& size, bool trigger = false) {
        auto& box = Object(name, position).AddComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        return box;
    }
    // A 40 x 40 floor whose top is at y = 0.
    BoxCollider& Ground() { return Box("ground", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}); }
    // Frames of 1/60 s until `count` physics steps have run.
    void Steps(int count) { Engine::RunFrames((count * 6 + 4) / 5); }
};

}  // namespace fw::test
