#pragma once
// A character "hero" with a child "Body" and a grandchild "Body/Arm", an animator on it, and a
// controller made in code that each test fills before the animator first runs.

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Anim.h"
#include "support/EngineFixture.h"

namespace animtest {

// A clip that holds one property of one transform at `value` for `length` seconds.
inline fw::AnimationClip Hold(std::string name, std::string path, fw::AnimatedProperty property, float value,
                              float length = 1.0f) {
    fw::AnimationClip clip;
    clip.name = std::move(name);
    clip.length = length;
    clip.curves.push_back({.path = std::move(path), .property = property, .keys = {{0.0f, value}, {length, value}}});
    return clip;
}

inline fw::AnimatorState State(std::string name, std::string clip, bool loop = true) {
    fw::AnimatorState state;
    state.name = std::move(name);
    state.clip = std::move(clip);
    state.loop = loop;
    return state;
}

inline fw::AnimatorTransition To(std::string target, std::vector<fw::AnimatorCondition> conditions,
                                 float duration = 0.0f) {
    fw::AnimatorTransition transition;
    transition.to = std::move(target);
    transition.conditions = std::move(conditions);
    transition.duration = duration;
    return transition;
}

inline fw::AnimatorParameter Parameter(std::string name, fw::AnimatorParameterType type) {
    fw::AnimatorParameter parameter;
    parameter.name = std::move(name);
    parameter.type = type;
    return parameter;
}

}  // namespace animtest

class AnimatorFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        hero = &scene().CreateObject("hero");
        body = &hero->CreateChild("Body").transform();
        arm = &body->gameObject().CreateChild("Arm").transform();
    }
    // The animator, bound to `controller`; it starts playing on the next frame.
    fw::Animator& Animate() {
        fw::Animator& animator = hero->AddComponent<fw::Animator>();
        animator.controller = controller.get();
        return animator;
    }
    fw::AnimatorLayer& AddLayer(std::string name, std::vector<fw::AnimatorState> states, float weight = 1.0f) {
        fw::AnimatorLayer& layer = controller->layers.emplace_back();
        layer.name = std::move(name);
        layer.states = std::move(states);
        layer.defaultWeight = weight;
        return layer;
    }
    std::string CurrentState(fw::Animator& animator, int32_t layer = 0) {
        return animator.GetCurrentAnimatorStateInfo(layer).name;
    }

    std::unique_ptr<fw::AnimatorController> controller = std::make_unique<fw::AnimatorController>();
    fw::GameObject* hero = nullptr;
    fw::Transform* body = nullptr;
    fw::Transform* arm = nullptr;
};
