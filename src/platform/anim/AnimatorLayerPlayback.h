#pragma once
// Engine-internal: what one layer of an animator is playing — its state and playhead, the cross-fade
// to the next state — and how a step of time moves it on.
//
// A step, in order:
//  1. The playing state (and, during a cross-fade, the next one) moves on by the step times its speed.
//  2. The events their playheads passed are collected (the caller fires them after the pose is set).
//  3. During a cross-fade: the fade moves on, and the next state takes over once it is complete. A
//     cross-fade is never interrupted.
//     Otherwise: the any-state transitions, then the playing state's, are looked at in order; the first
//     that may be taken starts, and names the triggers its conditions test. The animator unsets them
//     once every layer has stepped, so a trigger that two layers test moves both.

#include <cstdint>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorGraph.h"
#include "platform/anim/AnimatorParameters.h"

namespace fw {

// Where a state is in its clip. Time is unwrapped: a looping state's time keeps growing, so the
// stretch a step covers is (previousTime, time], and no point of it is passed twice.
struct Playhead {
    int32_t state = -1;
    float time = 0.0f;          // seconds
    float previousTime = 0.0f;  // before the last step
    bool entered = true;        // the state started here: the first stretch includes its start

    float NormalizedTime(const AnimatorGraph::State& s) const { return time / s.length; }
    // The time within `clip` (one of the state's) that the pose is sampled at; the clips of a blend
    // keep in step by normalised time.
    float ClipTime(const AnimatorGraph::State& s, const AnimationClip& clip) const;
};

// An event a step passed, in firing order.
struct PassedEvent {
    int32_t layer = 0;
    int32_t clip = -1;
    int32_t event = -1;
};

class AnimatorLayerPlayback {
public:
    // Plays `state` from `normalizedTime` at once, ending any cross-fade.
    void Play(int32_t state, float normalizedTime, const AnimatorGraph::Layer& layer);

    // `collectEvents` false: the playheads move on without their events (a layer at weight 0). Adds
    // the triggers a transition taken has used to `usedTriggers`.
    void Step(float deltaTime, int32_t layerIndex, const AnimatorGraph& graph, const AnimatorController& controller,
              const AnimatorParameters& parameters, bool collectEvents, std::vector<PassedEvent>& events,
              std::vector<int32_t>& usedTriggers);

    const Playhead& current() const { return _current; }
    const Playhead& next() const { return _next; }
    bool inTransition() const { return _inTransition; }
    // The weight of the next state in the cross-fade, 0 to 1.
    float fade() const;

private:
    void Move(Playhead& playhead, float deltaTime, const AnimatorGraph::Layer& layer,
              const AnimatorParameters& parameters);
    void CollectEvents(const Playhead& playhead, int32_t layerIndex, const AnimatorGraph& graph,
                       const AnimatorController& controller, std::vector<PassedEvent>& events) const;
    bool ExitTimeReached(const AnimatorGraph::Transition& transition, const AnimatorGraph::State& state) const;
    // Starts the first transition of `transitions` that may be taken; false when none may.
    bool TryTransitions(const std::vector<AnimatorGraph::Transition>& transitions, bool fromAnyState,
                        const AnimatorGraph::Layer& layer, const AnimatorParameters& parameters,
                        std::vector<int32_t>& usedTriggers);
    void Start(const AnimatorGraph::Transition& transition);

    Playhead _current;
    Playhead _next;
    bool _inTransition = false;
    float _transitionTime = 0.0f;      // seconds into the cross-fade
    float _transitionDuration = 0.0f;  // seconds
};

}  // namespace fw
