/*
 * Advances one layer's playheads, gathers the events they pass and decides which transition to
 * take. A step moves the time first, then collects events, then looks at transitions, so a state
 * being left still fires what it passed in that step. Playhead times are seconds that keep growing
 * across loops, and are divided by the state's length where normalised time is needed. Outside a
 * cross-fade only the current playhead counts; during one the next playhead moves too, and
 * replaces the current one when the fade ends.
 */
#include "platform/anim/AnimatorLayerPlayback.h"

#include <algorithm>
#include <cmath>

namespace fw {
namespace {

// Whether a playhead's last step passed the point `at` (on the same unwrapped scale as its times).
bool Passed(float at, float from, float to, bool includeFrom) {
    // The start is normally excluded because the previous step already counted it. A state just
    // entered has no previous step, so an event at its very start needs `includeFrom`.
    return (at > from || (includeFrom && at >= from)) && at <= to;
}

// The loops a stretch (from, to] can touch, with one to spare on either side against rounding; an end
// point of loop k is the start point of loop k + 1.
int64_t FirstLoop(float from) { return std::max<int64_t>(0, int64_t(std::floor(from)) - 1); }
// For a stretch from 2.3 to 3.1 loops 1 to 4 are tried; the spare ones cost a test each and Passed
// rejects their points.
int64_t LastLoop(float to) { return int64_t(std::floor(to)) + 1; }

}  // namespace

float Playhead::ClipTime(const AnimatorGraph::State& s, const AnimationClip& clip) const {
    // A clip without length has only its start to show.
    if (clip.length <= 0.0f) return 0.0f;
    const float normalized = NormalizedTime(s);
    // A loop keeps the fraction: 2.25 on a 2 second clip gives 0.5 s. Otherwise the time holds at
    // the clip's end. Scaling by this clip's own length keeps blended clips of different lengths
    // in step.
    return (s.loop ? normalized - std::floor(normalized) : std::min(normalized, 1.0f)) * clip.length;
}

void AnimatorLayerPlayback::Play(int32_t state, float normalizedTime, const AnimatorGraph::Layer& layer) {
    _current = Playhead{};
    _current.state = state;
    // Normalised time becomes seconds: 0.5 in a state of length 2 starts at 1 s. `previousTime` is
    // set equal, so events before that point do not fire.
    _current.time = std::max(0.0f, normalizedTime) * layer.states[size_t(state)].length;
    _current.previousTime = _current.time;
    _inTransition = false;
}

float AnimatorLayerPlayback::fade() const {
    if (!_inTransition) return 0.0f;
    // The duration is above 0 here, because Start begins a cross-fade only for such transitions.
    return std::clamp(_transitionTime / _transitionDuration, 0.0f, 1.0f);
}

void AnimatorLayerPlayback::Step(float deltaTime, int32_t layerIndex, const AnimatorGraph& graph,
                                 const AnimatorController& controller, const AnimatorParameters& parameters,
                                 bool collectEvents, std::vector<PassedEvent>& events,
                                 std::vector<int32_t>& usedTriggers) {
    const AnimatorGraph::Layer& layer = graph.layers[size_t(layerIndex)];
    // A layer without states has nothing to play.
    if (_current.state < 0) return;

    // 1. playheads
    Move(_current, deltaTime, layer, parameters);
    if (_inTransition) Move(_next, deltaTime, layer, parameters);

    // 2. events: during a cross-fade both states still count, so both fire theirs
    if (collectEvents) {
        CollectEvents(_current, layerIndex, graph, controller, events);
        if (_inTransition) CollectEvents(_next, layerIndex, graph, controller, events);
    }

    // 3. transitions
    if (_inTransition) {
        // Cleared only after the events were collected, so the fade's first step still includes
        // the start of the new state.
        _current.entered = false;
        _next.entered = false;
        _transitionTime += deltaTime;
        if (_transitionTime >= _transitionDuration) {
            // The next playhead has been moving all through the fade, so it carries on from its
            // own time and nothing is lost when a step overshoots. New transitions are looked at
            // from the following step.
            _current = _next;
            _inTransition = false;
        }
        return;
    }
    // The `||` gives any-state transitions precedence and makes sure that at most one transition
    // starts in a step.
    const bool started =
        TryTransitions(layer.anyStateTransitions, true, layer, parameters, usedTriggers) ||
        TryTransitions(layer.states[size_t(_current.state)].transitions, false, layer, parameters, usedTriggers);
    // An instant switch leaves a state that has just been entered; anything else has played a step.
    if (!started || _inTransition) _current.entered = false;
}

void AnimatorLayerPlayback::Move(Playhead& playhead, float deltaTime, const AnimatorGraph::Layer& layer,
                                 const AnimatorParameters& parameters) {
    const AnimatorGraph::State& state = layer.states[size_t(playhead.state)];
    float speed = state.speed;
    if (state.speedParameter >= 0) speed *= parameters[state.speedParameter].floatValue;
    // States never play backwards: the events and exit times assume time only grows.
    speed = std::max(0.0f, speed);
    // The two times bound the stretch that the event and exit time tests look at, so a playhead
    // must move exactly once per step.
    playhead.previousTime = playhead.time;
    playhead.time += deltaTime * speed;
}

void AnimatorLayerPlayback::CollectEvents(const Playhead& playhead, int32_t layerIndex, const AnimatorGraph& graph,
                                          const AnimatorController& controller,
                                          std::vector<PassedEvent>& events) const {
    const AnimatorGraph::State& state = graph.layers[size_t(layerIndex)].states[size_t(playhead.state)];
    // Blend states have no clip of their own and end here.
    if (state.clip < 0) return;
    const AnimationClip& clip = controller.clips[size_t(state.clip)];
    const std::vector<int32_t>& order = graph.eventOrder[size_t(state.clip)];
    if (order.empty()) return;

    auto passed = [&](float at) { return Passed(at, playhead.previousTime, playhead.time, playhead.entered); };
    // Time runs on past the clip's end without wrapping, so each event is passed only once.
    if (!state.loop) {
        for (int32_t e : order)
            if (passed(clip.events[size_t(e)].time)) events.push_back({layerIndex, state.clip, e});
        return;
    }
    // Loop by loop, so that one long step fires every loop's events in order.
    const float length = state.length;
    // With length 2 and an event at 0.5, a step from 1.5 to 4.75 passes 2.5 in loop 1 and 4.5 in
    // loop 2.
    const int64_t last = LastLoop(playhead.time / length);
    for (int64_t loop = FirstLoop(playhead.previousTime / length); loop <= last; ++loop)
        for (int32_t e : order)
            if (passed(float(loop) * length + clip.events[size_t(e)].time))
                events.push_back({layerIndex, state.clip, e});
}

bool AnimatorLayerPlayback::ExitTimeReached(const AnimatorGraph::Transition& transition,
                                            const AnimatorGraph::State& state) const {
    const float from = _current.previousTime / state.length;
    const float to = _current.time / state.length;
    // These hold from the exit time on, so a transition whose conditions fail now can still be
    // taken in a later step.
    if (!state.loop || transition.exitTime >= 1.0f) return to >= transition.exitTime;
    const int64_t last = LastLoop(to);
    // With exit time 0.75, a step from 1.7 to 1.8 passes 1.75 in loop 1; a step from 1.8 to 1.9
    // passes none.
    for (int64_t loop = FirstLoop(from); loop <= last; ++loop)
        if (Passed(float(loop) + transition.exitTime, from, to, _current.entered)) return true;
    return false;
}

bool AnimatorLayerPlayback::TryTransitions(const std::vector<AnimatorGraph::Transition>& transitions, bool fromAnyState,
                                           const AnimatorGraph::Layer& layer, const AnimatorParameters& parameters,
                                           std::vector<int32_t>& usedTriggers) {
    const AnimatorGraph::State& state = layer.states[size_t(_current.state)];
    // List order is priority: the first transition that meets all the tests is taken.
    for (const AnimatorGraph::Transition& transition : transitions) {
        if (!transition.usable) continue;
        if (fromAnyState && !transition.canTransitionToSelf && transition.target == _current.state) continue;
        if (transition.hasExitTime && !ExitTimeReached(transition, state)) continue;
        if (!ConditionsHold(transition.conditions, parameters)) continue;
        // Triggers are only noted for the caller, not reset, so layers stepped later with the same
        // parameters still see them set. The condition's mode makes no difference.
        for (const AnimatorGraph::Condition& condition : transition.conditions)
            if (parameters[condition.parameter].type == AnimatorParameterType::Trigger)
                usedTriggers.push_back(condition.parameter);
        Start(transition);
        return true;
    }
    return false;
}

void AnimatorLayerPlayback::Start(const AnimatorGraph::Transition& transition) {
    Playhead target;
    target.state = transition.target;
    // An instant switch replaces the current playhead and never touches `_next`, which also keeps
    // a duration of 0 out of the division in fade.
    if (transition.duration <= 0.0f) {
        _current = target;
        _inTransition = false;
        return;
    }
    _next = target;
    _inTransition = true;
    // The fade starts from 0 and first grows in the next step, when the new state also makes its
    // first move.
    _transitionTime = 0.0f;
    _transitionDuration = transition.duration;
}

}  // namespace fw
