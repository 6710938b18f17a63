#pragma once
// The state machine an Animator plays: a data asset, one file in assets/animations, e.g.
//
//   {"kind": "data", "type": "AnimatorController", "fields": {
//     "parameters": [{"name": "shouldWalk", "type": "Bool"}, {"name": "animRate", "type": "Float",
//                     "defaultFloat": 1}],
//     "layers": [{"name": "Base", "defaultState": "Idle",
//       "states": [{"name": "Idle", "clip": "idle"},
//                  {"name": "Walk", "clip": "walk", "speedParameter": "animRate",
//                   "transitions": [{"to": "Idle", "duration": 0.1,
//                                    "conditions": [{"mode": "IfNot", "parameter": "shouldWalk"}]}]}]}],
//     "clips": [{"name": "idle", "length": 1, "curves": [...], "events": [...]}, ...]}}
//
// States name their clip, transitions their target state and conditions their parameter; the animator
// resolves these names when it binds the controller and reports once each one that names nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/assets/DataAsset.h"

namespace fw {

enum class AnimatorParameterType : int32_t { Float = 0, Int, Bool, Trigger };
FW_ENUM(AnimatorParameterType, Float, Int, Bool, Trigger)

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int32_t defaultInt = 0;
    bool defaultBool = false;  // bools only; a trigger always starts unset

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        type.Field("name", &AnimatorParameter::name)
            .Field("type", &AnimatorParameter::type)
            .Field("defaultFloat", &AnimatorParameter::defaultFloat)
            .Field("defaultInt", &AnimatorParameter::defaultInt)
            .Field("defaultBool", &AnimatorParameter::defaultBool);
    }
};

// If / IfNot test a bool or a trigger; the others compare a float or an int with `threshold`.
enum class AnimatorConditionMode : int32_t { If = 0, IfNot, Greater, Less, Equals, NotEqual };
FW_ENUM(AnimatorConditionMode, If, IfNot, Greater, Less, Equals, NotEqual)

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        type.Field("mode", &AnimatorCondition::mode)
            .Field("parameter", &AnimatorCondition::parameter)
            .Field("threshold", &AnimatorCondition::threshold);
    }
};

// Taken when every condition holds (and, with hasExitTime, once the state has played to exitTime).
// It cross-fades over `duration` seconds; a transition in progress is not interrupted.
struct AnimatorTransition {
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    // Normalised time of the source state. Below 1 on a looping state it is a moment of every loop (the
    // transition waits for the next loop when its conditions fail then); otherwise it holds from that
    // time on.
    float exitTime = 1.0f;
    float duration = 0.25f;  // seconds; 0 switches at once
    // Any-state transitions only: whether one may restart the state that is already playing.
    bool canTransitionToSelf = true;

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        type.Field("to", &AnimatorTransition::to)
            .Field("conditions", &AnimatorTransition::conditions)
            .Field("hasExitTime", &AnimatorTransition::hasExitTime)
            .Field("exitTime", &AnimatorTransition::exitTime)
            .Field("duration", &AnimatorTransition::duration)
            .Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
    }
};

// One clip of a blend state, placed at a value of the blend parameter.
struct AnimatorBlendMotion {
    std::string clip;
    float threshold = 0.0f;

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        type.Field("clip", &AnimatorBlendMotion::clip).Field("threshold", &AnimatorBlendMotion::threshold);
    }
};

struct AnimatorState {
    std::string name;
    std::string clip;  // a clip of the controller; empty: a state that moves nothing and lasts 1 s
    float speed = 1.0f;
    std::string speedParameter;  // a float parameter that multiplies `speed`; empty: none
    bool loop = true;
    std::vector<AnimatorTransition> transitions;
    // With blend motions (in any order) the state is a blend instead of `clip`: its pose mixes
    // the two motions on either side of the float `blendParameter` (the end one beyond them). Its
    // motions play in step, over the length of the clip at the lowest threshold; a blend fires no events.
    std::string blendParameter;
    std::vector<AnimatorBlendMotion> blendMotions;

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        type.Field("name", &AnimatorState::name)
            .Field("clip", &AnimatorState::clip)
            .Field("speed", &AnimatorState::speed)
            .Field("speedParameter", &AnimatorState::speedParameter)
            .Field("loop", &AnimatorState::loop)
            .Field("transitions", &AnimatorState::transitions)
            .Field("blendParameter", &AnimatorState::blendParameter)
            .Field("blendMotions", &AnimatorState::blendMotions);
    }
};

struct AnimatorLayer {
    std::string name;
    // Layer 0 is the base and always counts in full; a higher layer overrides, by its weight, the
    // transforms its clips drive.
    float defaultWeight = 1.0f;
    // Paths of the transforms this layer may drive, written as the curves write them; empty: all.
    std::vector<std::string> mask;
    std::vector<AnimatorState> states;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorTransition> anyStateTransitions;  // looked at before the current state's own

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        type.Field("name", &AnimatorLayer::name)
            .Field("defaultWeight", &AnimatorLayer::defaultWeight)
            .Field("mask", &AnimatorLayer::mask)
            .Field("states", &AnimatorLayer::states)
            .Field("defaultState", &AnimatorLayer::defaultState)
            .Field("anyStateTransitions", &AnimatorLayer::anyStateTransitions);
    }
};

class AnimatorController : public DataAsset {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
    std::vector<AnimationClip> clips;

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        type.Field("parameters", &AnimatorController::parameters)
            .Field("layers", &AnimatorController::layers)
            .Field("clips", &AnimatorController::clips);
    }

    // Index of the clip of that name, or -1.
    int32_t FindClip(std::string_view name) const;
    // The file it came from, or "(made in code)": for messages.
    std::string DisplayName() const;
};

}  // namespace fw
