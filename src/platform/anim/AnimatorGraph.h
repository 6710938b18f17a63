#pragma once
// Engine-internal: a controller with its names resolved to indices, made when an animator binds it.
// What names nothing is reported once (per controller and problem) and left out: a transition to an
// unknown state is never taken, a condition on an unknown parameter never holds, a state whose clip is
// unknown moves nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorParameters.h"

namespace fw {

struct AnimatorGraph {
    struct Condition {
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        int32_t parameter = -1;
        float threshold = 0.0f;
    };
    struct Transition {
        int32_t target = -1;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1.0f;
        float duration = 0.0f;
        bool canTransitionToSelf = true;
        bool usable = true;  // false: it is broken (reported when compiled) and never taken
    };
    struct Motion {
        int32_t clip = -1;
        float threshold = 0.0f;
    };
    struct State {
        std::string name;
        int32_t clip = -1;  // of a plain state; -1 for a blend
        std::vector<Motion> blend;  // of a blend state, in ascending threshold
        int32_t blendParameter = -1;
        float speed = 1.0f;
        int32_t speedParameter = -1;
        bool loop = true;
        float length = 1.0f;  // seconds that normalised time is measured in

        // The clips the state can show.
        std::vector<int32_t> Clips() const;
        std::vector<Transition> transitions;
    };
    struct Layer {
        std::string name;
        std::vector<State> states;
        std::vector<Transition> anyStateTransitions;
        int32_t defaultState = -1;  // -1: the layer has no states
    };

    std::vector<Layer> layers;
    // Per clip, its events' indices in time order (ties in list order).
    std::vector<std::vector<int32_t>> eventOrder;

    static AnimatorGraph Compile(const AnimatorController& controller, const AnimatorParameters& parameters);

    int32_t FindState(int32_t layer, std::string_view name) const;
};

// Whether every condition holds now.
bool ConditionsHold(const std::vector<AnimatorGraph::Condition>& conditions, const AnimatorParameters& parameters);

}  // namespace fw
