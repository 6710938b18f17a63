/*
 * Turns a controller's named states, clips and parameters into indices, so that playback needs no
 * name lookups. The compiler walks layer by layer, turning states first and then the transitions
 * that join them, and reports names that resolve to nothing. Compiled clips, layers and states
 * keep the positions of their sources, so an index serves for both. The parameters have to be
 * bound before compiling, because conditions store positions in that table. At play time the
 * condition test reads the current values through those positions.
 */
#include "platform/anim/AnimatorGraph.h"

#include <fmt/format.h>

#include <algorithm>
#include <numeric>

#include "platform/anim/AnimatorWarnings.h"

namespace fw {
namespace {

// Bools and triggers are tested for set or unset; floats and ints are compared with a threshold.
// The parameter's kind has to match the kind of the condition mode.
bool IsSwitch(AnimatorParameterType type) {
    return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
}
bool IsSwitchMode(AnimatorConditionMode mode) {
    return mode == AnimatorConditionMode::If || mode == AnimatorConditionMode::IfNot;
}

// Lives for one compile only and keeps references to the controller and the parameters, so both
// must outlive the run.
class Compiler {
public:
    Compiler(const AnimatorController& controller, const AnimatorParameters& parameters)
        : _controller(controller), _parameters(parameters) {}

    AnimatorGraph Run() {
        AnimatorGraph graph;
        // Orders are made for every clip, used or not, so that `eventOrder` can be indexed
        // directly by clip index.
        for (const AnimationClip& clip : _controller.clips) graph.eventOrder.push_back(EventOrder(clip));
        for (const AnimatorLayer& layer : _controller.layers) {
            // Set before anything else in the layer, since the warnings and the search for
            // transition targets both read it.
            _layer = &layer;
            AnimatorGraph::Layer& compiled = graph.layers.emplace_back();
            compiled.name = layer.name;
            for (const AnimatorState& state : layer.states) compiled.states.push_back(MakeState(state));
            for (size_t i = 0; i < layer.states.size(); ++i)
                for (const AnimatorTransition& t : layer.states[i].transitions)
                    compiled.states[i].transitions.push_back(MakeTransition(t, layer.states[i].name));
            for (const AnimatorTransition& t : layer.anyStateTransitions)
                compiled.anyStateTransitions.push_back(MakeTransition(t, "Any State"));
            compiled.defaultState = DefaultState(layer);
        }
        return graph;
    }

private:
    void Warn(const std::string& what) {
        WarnOnce(
            fmt::format("animator controller '{}', layer '{}': {}", _controller.DisplayName(), _layer->name, what));
    }

    // Sorts indices rather than events, leaving the clip untouched: events at 0.8, 0.2 and 0.8
    // give 1, 0, 2. The stable sort is what keeps the two at 0.8 in list order.
    std::vector<int32_t> EventOrder(const AnimationClip& clip) {
        std::vector<int32_t> order(clip.events.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
            return clip.events[size_t(a)].time < clip.events[size_t(b)].time;
        });
        return order;
    }

    AnimatorGraph::State MakeState(const AnimatorState& state) {
        AnimatorGraph::State compiled;
        compiled.name = state.name;
        compiled.speed = state.speed;
        compiled.loop = state.loop;
        // Any blend motion makes the state a blend, and its `clip` is then ignored. Without a
        // resolved clip the length stays at its default of 1 second.
        if (state.blendMotions.empty()) {
            compiled.clip = Clip(state.clip, state.name);
            if (compiled.clip >= 0) compiled.length = _controller.clips[size_t(compiled.clip)].PlaybackLength();
        } else {
            // A motion whose clip is unknown stays in the list with clip -1, so it still holds its
            // place among the thresholds.
            for (const AnimatorBlendMotion& motion : state.blendMotions)
                compiled.blend.push_back({Clip(motion.clip, state.name), motion.threshold});
            std::stable_sort(compiled.blend.begin(), compiled.blend.end(),
                             [](const auto& a, const auto& b) { return a.threshold < b.threshold; });
            // After sorting, the front motion has the lowest threshold: motions at 5, 0 and 2
            // become 0, 2, 5, and the clip at 0 sets the length.
            const int32_t first = compiled.blend.front().clip;
            if (first >= 0) compiled.length = _controller.clips[size_t(first)].PlaybackLength();
            compiled.blendParameter = FloatParameter(state.blendParameter, "blend", state.name);
        }
        // The speed parameter is optional, so an empty name is passed over silently; a blend
        // without a parameter name is reported.
        if (!state.speedParameter.empty())
            compiled.speedParameter = FloatParameter(state.speedParameter, "speed", state.name);
        return compiled;
    }

    // The clip of that name, or -1 (reported unless the name is empty).
    int32_t Clip(const std::string& name, const std::string& state) {
        if (name.empty()) return -1;
        const int32_t clip = _controller.FindClip(name);
        if (clip < 0) Warn(fmt::format("state '{}' names no clip '{}'", state, name));
        return clip;
    }

    // Gives -1 both for an unknown name and for a parameter of another type, so a caller has a
    // single value to test before reading `floatValue`.
    int32_t FloatParameter(const std::string& name, std::string_view role, const std::string& state) {
        const int32_t parameter = _parameters.Find(name);
        if (parameter < 0) {
            Warn(fmt::format("state '{}' names no {} parameter '{}'", state, role, name));
        } else if (_parameters[parameter].type != AnimatorParameterType::Float) {
            Warn(fmt::format("the {} parameter '{}' of state '{}' is not a float", role, name, state));
            return -1;
        }
        return parameter;
    }

    // A broken transition is still returned, marked unusable, and checking goes on after the first
    // problem so that each one is reported.
    AnimatorGraph::Transition MakeTransition(const AnimatorTransition& transition, const std::string& from) {
        AnimatorGraph::Transition compiled;
        compiled.hasExitTime = transition.hasExitTime;
        compiled.exitTime = transition.exitTime;
        // A negative duration becomes 0, which means an instant switch.
        compiled.duration = std::max(0.0f, transition.duration);
        compiled.canTransitionToSelf = transition.canTransitionToSelf;
        const std::string where = fmt::format("the transition from '{}' to '{}'", from, transition.to);
        // The loop variable is a reference into the vector, so subtracting the start of its data
        // gives the state's index.
        for (const AnimatorState& state : _layer->states)
            if (state.name == transition.to) compiled.target = int32_t(&state - _layer->states.data());
        if (compiled.target < 0) {
            Warn(where + " names no state of this layer");
            compiled.usable = false;
        }
        // An empty condition list counts as holding, so without an exit time this transition would
        // be taken at the first chance.
        if (transition.conditions.empty() && !transition.hasExitTime) {
            Warn(where + " has neither conditions nor an exit time");
            compiled.usable = false;
        }
        for (const AnimatorCondition& condition : transition.conditions) {
            AnimatorGraph::Condition& c = compiled.conditions.emplace_back();
            c.mode = condition.mode;
            c.threshold = condition.threshold;
            c.parameter = _parameters.Find(condition.parameter);
            if (c.parameter < 0) {
                Warn(fmt::format("{} names no parameter '{}'", where, condition.parameter));
                // Keeps index -1 away from the parameter lookup in ConditionsHold, which does no
                // check of its own.
                compiled.usable = false;
            } else if (IsSwitch(_parameters[c.parameter].type) != IsSwitchMode(c.mode)) {
                // For example, `Greater` on a bool or `If` on a float.
                Warn(fmt::format("{} tests '{}' with a condition that does not fit its type", where,
                                 condition.parameter));
                compiled.usable = false;
            }
        }
        return compiled;
    }

    // Gives -1 only for a layer without states; otherwise there is always a state to start in.
    int32_t DefaultState(const AnimatorLayer& layer) {
        if (layer.states.empty()) return -1;
        if (layer.defaultState.empty()) return 0;
        for (size_t i = 0; i < layer.states.size(); ++i)
            if (layer.states[i].name == layer.defaultState) return int32_t(i);
        Warn(fmt::format("the default state '{}' is not a state of this layer; the first state plays",
                         layer.defaultState));
        return 0;
    }

    const AnimatorController& _controller;
    const AnimatorParameters& _parameters;
    const AnimatorLayer* _layer = nullptr;
};

}  // namespace

AnimatorGraph AnimatorGraph::Compile(const AnimatorController& controller, const AnimatorParameters& parameters) {
    return Compiler(controller, parameters).Run();
}

// Skips unresolved clips; a clip used by several motions is listed once for each.
std::vector<int32_t> AnimatorGraph::State::Clips() const {
    std::vector<int32_t> clips;
    if (clip >= 0) clips.push_back(clip);
    for (const Motion& motion : blend)
        if (motion.clip >= 0) clips.push_back(motion.clip);
    return clips;
}

// `layer` must be a valid index, as it is not checked here; the first state of that name wins.
int32_t AnimatorGraph::FindState(int32_t layer, std::string_view name) const {
    const std::vector<State>& states = layers[size_t(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return int32_t(i);
    return -1;
}

// Stops at the first condition that fails. An empty list holds, which lets a transition depend on
// its exit time alone.
bool ConditionsHold(const std::vector<AnimatorGraph::Condition>& conditions, const AnimatorParameters& parameters) {
    for (const AnimatorGraph::Condition& c : conditions) {
        // Every type is read as a float, so one switch serves them all; a bool or trigger counts
        // as set when it is not 0.
        const float value = parameters.Number(c.parameter);
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: holds = value != 0.0f; break;
            case AnimatorConditionMode::IfNot: holds = value == 0.0f; break;
            case AnimatorConditionMode::Greater: holds = value > c.threshold; break;
            case AnimatorConditionMode::Less: holds = value < c.threshold; break;
            // An exact comparison without tolerance, also for floats.
            case AnimatorConditionMode::Equals: holds = value == c.threshold; break;
            case AnimatorConditionMode::NotEqual: holds = value != c.threshold; break;
        }
        if (!holds) return false;
    }
    return true;
}

}  // namespace fw
