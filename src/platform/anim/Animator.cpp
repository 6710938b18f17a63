#include "platform/anim/Animator.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "platform/anim/AnimatorWarnings.h"
#include "platform/math/Math.h"
#include "platform/object/GameObject.h"
#include "platform/object/Methods.h"

FW_REGISTER_COMPONENT(fw::Animator)

namespace fw {
namespace {

// Enabled animators in the order they were enabled; ids, so that a destroyed one reads as gone.
std::vector<ObjectId>& animators() {
    static std::vector<ObjectId> list;
    return list;
}

// The article is included because the text goes straight into the type warning, as in "is a float,
// not a bool".
std::string_view TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float: return "a float";
        case AnimatorParameterType::Int: return "an int";
        case AnimatorParameterType::Bool: return "a bool";
        case AnimatorParameterType::Trigger: return "a trigger";
    }
    return "?";
}

}  // namespace

// For state "Run" on layer "Base" both "Run" and "Base.Run" match. The length is compared first,
// which keeps the index of the dot in range. An info without a state matches nothing, not even an
// empty name.
bool AnimatorStateInfo::IsName(std::string_view stateName) const {
    if (name.empty()) return false;
    if (stateName == name) return true;
    return stateName.size() == layerName.size() + 1 + name.size() && stateName.starts_with(layerName) &&
           stateName[layerName.size()] == '.' && stateName.ends_with(name);
}

// lifecycle

void Animator::OnEnable() { animators().push_back(Id()); }

void Animator::OnDisable() { std::erase(animators(), Id()); }

// parameters

std::string Animator::Describe() const {
    const AnimatorController* bound = controller.Get();
    return fmt::format("animator on '{}' (controller '{}')", gameObject().name, bound ? bound->DisplayName() : "none");
}

// Finds a parameter for the setters and getters, or returns null after a warning. The warning key
// holds the controller and the name, so animators that share a controller share the warning. Use
// the pointer at once, since a rebind clears the parameters.
AnimatorParameters::Value* Animator::Parameter(std::string_view name, AnimatorParameterType type, bool orTrigger) {
    if (!EnsureBound()) {
        WarnOnce(fmt::format("no controller|{}", Id().Key()),
                 fmt::format("animator on '{}' has no controller; parameter '{}' is ignored", gameObject().name, name));
        return nullptr;
    }
    const int32_t index = _parameters.Find(name);
    const std::string key = fmt::format("{}|{}", _bound.Key(), name);
    if (index < 0) {
        WarnOnce(key, fmt::format("{} has no parameter '{}'", Describe(), name));
        return nullptr;
    }
    AnimatorParameters::Value& value = _parameters[index];
    // Only GetBool passes orTrigger, so a trigger can be read as a bool but not written by
    // SetBool.
    if (value.type != type && !(orTrigger && value.type == AnimatorParameterType::Trigger)) {
        WarnOnce(key, fmt::format("{}: parameter '{}' is {}, not {}", Describe(), name, TypeName(value.type),
                                  TypeName(type)));
        return nullptr;
    }
    return &value;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (auto* p = Parameter(name, AnimatorParameterType::Bool)) p->boolValue = value;
}

bool Animator::GetBool(std::string_view name) {
    const auto* p = Parameter(name, AnimatorParameterType::Bool, true);
    return p && p->boolValue;
}

void Animator::SetInteger(std::string_view name, int32_t value) {
    if (auto* p = Parameter(name, AnimatorParameterType::Int)) p->intValue = value;
}

int32_t Animator::GetInteger(std::string_view name) {
    const auto* p = Parameter(name, AnimatorParameterType::Int);
    return p ? p->intValue : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (auto* p = Parameter(name, AnimatorParameterType::Float)) {
        p->floatValue = value;
        // Drops the speed left from earlier damping, so the next damped call starts from rest at
        // this value.
        p->velocity = 0.0f;
    }
}

void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    auto* p = Parameter(name, AnimatorParameterType::Float);
    if (!p) return;
    if (dampTime <= 0.0f) {
        p->floatValue = value;
        p->velocity = 0.0f;
        return;
    }
    // The velocity is kept in the parameter between calls, so the damping continues smoothly from
    // frame to frame. A negative frame time counts as zero.
    p->floatValue = SmoothDamp(p->floatValue, value, p->velocity, dampTime, std::numeric_limits<float>::infinity(),
                               std::max(0.0f, deltaTime));
}

float Animator::GetFloat(std::string_view name) {
    const auto* p = Parameter(name, AnimatorParameterType::Float);
    return p ? p->floatValue : 0.0f;
}

void Animator::SetTrigger(std::string_view name) {
    // The flag stays set until a layer uses the trigger in Advance, ResetTrigger clears it or a
    // rebind resets the parameters.
    if (auto* p = Parameter(name, AnimatorParameterType::Trigger)) p->boolValue = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (auto* p = Parameter(name, AnimatorParameterType::Trigger)) p->boolValue = false;
}

// layers

bool Animator::CheckLayer(int32_t layer) {
    // Binding comes first, so the index is checked against the layers of the current controller
    // and not of the previous one.
    if (!EnsureBound()) return false;
    if (layer >= 0 && layer < int32_t(_layers.size())) return true;
    WarnOnce(fmt::format("layer|{}|{}", _bound.Key(), layer),
             fmt::format("{} has no layer {} (it has {})", Describe(), layer, _layers.size()));
    return false;
}

int32_t Animator::layerCount() { return EnsureBound() ? int32_t(_layers.size()) : 0; }

int32_t Animator::GetLayerIndex(std::string_view layerName) {
    if (!EnsureBound()) return -1;
    for (size_t i = 0; i < _graph.layers.size(); ++i)
        if (_graph.layers[i].name == layerName) return int32_t(i);
    // An unknown name gives -1 without a warning. Play takes -1 as a request to search the layers.
    return -1;
}

void Animator::SetLayerWeight(int32_t layer, float weight) {
    if (CheckLayer(layer)) _weights[size_t(layer)] = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::GetLayerWeight(int32_t layer) { return CheckLayer(layer) ? _weights[size_t(layer)] : 0.0f; }

// states

void Animator::Play(std::string_view stateName, int32_t layer, float normalizedTime) {
    if (!EnsureBound()) return;
    // With -1 the first layer that has the state wins, and the loop ends as soon as the index is
    // set. Other negative values fail the layer check.
    if (layer == -1) {
        for (size_t l = 0; l < _graph.layers.size() && layer < 0; ++l)
            if (_graph.FindState(int32_t(l), stateName) >= 0) layer = int32_t(l);
    } else if (!CheckLayer(layer)) {
        return;
    }
    // The layer is still -1 here when the search found nothing.
    const int32_t state = layer >= 0 ? _graph.FindState(layer, stateName) : -1;
    if (state < 0) {
        WarnOnce(fmt::format("state|{}|{}|{}", _bound.Key(), layer, stateName),
                 fmt::format("{} has no state '{}' to play", Describe(), stateName));
        return;
    }
    _layers[size_t(layer)].Play(state, normalizedTime, _graph.layers[size_t(layer)]);
}

// Expects a layer index that CheckLayer has accepted. A playhead without a state yields just the
// layer name.
AnimatorStateInfo Animator::Info(const Playhead& playhead, int32_t layer) const {
    AnimatorStateInfo info;
    const AnimatorGraph::Layer& compiled = _graph.layers[size_t(layer)];
    info.layerName = compiled.name;
    if (playhead.state < 0) return info;
    const AnimatorGraph::State& state = compiled.states[size_t(playhead.state)];
    info.name = state.name;
    info.normalizedTime = playhead.NormalizedTime(state);
    info.length = state.length;
    // A state speed of 2 with a speed parameter at 0.5 reports 1. The animator's own speed is not
    // included.
    info.speed = state.speed * (state.speedParameter >= 0 ? _parameters[state.speedParameter].floatValue : 1.0f);
    info.loop = state.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int32_t layer) {
    return CheckLayer(layer) ? Info(_layers[size_t(layer)].current(), layer) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int32_t layer) {
    if (!CheckLayer(layer) || !_layers[size_t(layer)].inTransition()) return {};
    return Info(_layers[size_t(layer)].next(), layer);
}

bool Animator::IsInTransition(int32_t layer) { return CheckLayer(layer) && _layers[size_t(layer)].inTransition(); }

// playback

void Animator::Rebind() {
    const AnimatorController* bound = controller.Get();
    _bound = bound ? bound->Id() : ObjectId{};
    _parameters.Clear();
    _graph = {};
    _pose.Clear();
    _layers.clear();
    _weights.clear();
    if (!bound) return;

    // The order matters: compiling takes the parameters, and binding the pose takes the compiled
    // graph.
    _parameters.Reset(bound->parameters);
    _graph = AnimatorGraph::Compile(*bound, _parameters);
    for (size_t l = 0; l < _graph.layers.size(); ++l) {
        AnimatorLayerPlayback& playback = _layers.emplace_back();
        // A layer without a default state still gets a playback and a weight, which keeps the
        // layer indices aligned across the lists.
        if (_graph.layers[l].defaultState >= 0) playback.Play(_graph.layers[l].defaultState, 0.0f, _graph.layers[l]);
        _weights.push_back(std::clamp(bound->layers[l].defaultWeight, 0.0f, 1.0f));
    }
    _pose.Bind(transform(), *bound, _graph);
}

bool Animator::EnsureBound() {
    const AnimatorController* named = controller.Get();
    // Ids are compared, so a controller that has been unloaded counts as a change to none and
    // clears the old state.
    if ((named ? named->Id() : ObjectId{}) != _bound) Rebind();
    return named != nullptr;
}

void Animator::AdvanceAll(float deltaTime) {
    // A copy: an animation event may enable or disable animators.
    const std::vector<ObjectId> snapshot = animators();
    for (ObjectId id : snapshot)
        if (Animator* animator = Ref<Animator>::FromId(id).Get(); animator && animator->isActiveAndEnabled())
            animator->Advance(deltaTime);
}

void Animator::Advance(float deltaTime) {
    if (!EnsureBound()) return;
    const AnimatorController& bound = *controller;
    // Negative values count as zero, so a speed of -1 freezes playback instead of reversing it. At
    // speed 0.5 a frame of 0.02 s advances 0.01 s.
    const float step = std::max(0.0f, deltaTime) * std::max(0.0f, speed);

    std::vector<PassedEvent> passed;
    std::vector<int32_t> usedTriggers;
    for (size_t l = 0; l < _layers.size(); ++l)
        _layers[l].Step(step, int32_t(l), _graph, bound, _parameters, l == 0 || _weights[l] > 0.0f, passed,
                        usedTriggers);
    // Cleared only after all layers have stepped, so one trigger can serve several layers in the
    // same frame.
    for (int32_t trigger : usedTriggers) _parameters[trigger].boolValue = false;

    _pose.Apply(bound, _graph, _parameters, _layers, _weights);
    // Comes after the pose, so handlers see this frame's transforms. Nothing may touch the
    // animator after it, because a handler may have destroyed it.
    Fire(passed);
}

void Animator::Fire(const std::vector<PassedEvent>& events) {
    const ObjectId self = Id();
    const ObjectId bound = _bound;
    for (const PassedEvent& passed : events) {
        // A handler may have changed the controller or switched this animator off.
        const AnimatorController* playing = controller.Get();
        // The clip and event indices hold for the controller that was stepped, so after a change
        // the remaining events are dropped.
        if (!playing || playing->Id() != bound || _bound != bound || !isActiveAndEnabled()) return;
        // Copies: a handler may even unload the controller.
        const std::string clipName = playing->clips[size_t(passed.clip)].name;
        const AnimationEvent event = playing->clips[size_t(passed.clip)].events[size_t(passed.event)];
        _firingEvent = &event;
        const bool handled = Send(event, self);
        // Checked before the next line, which writes to a member and must not run on a destroyed
        // animator. The pointer is reset because it refers to a local copy.
        if (!Object::Resolve(self)) return;
        _firingEvent = nullptr;
        if (!handled)
            WarnOnce(fmt::format("event|{}|{}|{}", bound.Key(), clipName, event.function),
                     fmt::format("{}: the event '{}' of clip '{}' at {} s reaches no handler on '{}'", Describe(),
                                 event.function, clipName, event.time, gameObject().name));
    }
}

// Looks for clip events that no component on the object can handle and puts them into a single
// report, along with the handlers that do exist.
void Animator::Check(const Animator& animator, FieldReader& reader) {
    const AnimatorController* playing = animator.controller.Get();
    if (!playing) return;
    std::string unhandled;
    for (const AnimationClip& clip : playing->clips)
        for (const AnimationEvent& event : clip.events) {
            bool handled = false;
            for (const auto& component : animator.gameObject().components())
                handled = handled || Methods::Has(*component, event.function);
            if (!handled)
                unhandled += fmt::format("{}'{}' of clip '{}'", unhandled.empty() ? "" : ", ", event.function, clip.name);
        }
    if (unhandled.empty()) return;
    std::string handlers;
    for (const auto& component : animator.gameObject().components()) {
        const std::string names = Methods::NameList(*component);
        if (!names.empty()) handlers += (handlers.empty() ? "" : ", ") + names;
    }
    FieldReader::Scope at(reader, "controller");
    reader.Report(fmt::format("events reach no handler on '{}': {} ({})", animator.gameObject().name, unhandled,
                              handlers.empty() ? "it has none" : "handlers: " + handlers));
}

bool Animator::Send(const AnimationEvent& event, ObjectId self) {
    // Handlers may add or destroy components: walk the ones there were when the event fired.
    std::vector<Ref<Component>> receivers;
    for (const auto& component : gameObject().components()) receivers.emplace_back(component.get());
    bool handled = false;
    for (const Ref<Component>& receiver : receivers) {
        Component* component = receiver.Get();
        if (!component || component->IsDestroying()) continue;
        // There is no early exit on success: every surviving component that has the handler
        // receives the event.
        if (Methods::Call(*component, event.function)) handled = true;
        // If the handler destroyed this animator, only local values may be used, so the walk ends
        // here and Fire checks the id again.
        if (!Object::Resolve(self)) return handled;
    }
    return handled;
}

}  // namespace fw
