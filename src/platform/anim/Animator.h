#pragma once
// Plays an AnimatorController on the transforms below its object.
//
// Every frame, in the Animation stage (before the navigation agents), each enabled animator moves its
// layers on by Time::deltaTime() × speed, takes the transitions whose conditions hold, sets the pose,
// and then fires the animation events its playheads passed, in order. An event calls the handler of
// that name (registered with FW_REGISTER_METHOD) on every component of the animator's object.
//
// Rules a designer can rely on:
//  - Parameters keep their values until set again; a trigger stays set until a transition that tests
//    it is taken (every layer sees it during that frame), or until ResetTrigger.
//  - An event fires once each time the playhead passes it: once per loop, every loop of a long frame,
//    the end events of a loop before the start events of the next. Both states of a cross-fade fire
//    theirs; a layer at weight 0 fires none.
//  - The controller is bound when first needed (and again when the field names another controller):
//    parameters go to their defaults, every layer to its default state, and the current values of the
//    animated properties become the defaults that states without a curve for them return to.
//  - Disabling the animator pauses it where it stands.
//  - A name that matches nothing (a parameter, a state, a layer index, an event without a handler) is
//    a content error: it is reported once and the call does nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorGraph.h"
#include "platform/anim/AnimatorLayerPlayback.h"
#include "platform/anim/AnimatorParameters.h"
#include "platform/anim/AnimatorPose.h"
#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"

namespace fw {

// A state as a layer plays it.
struct AnimatorStateInfo {
    std::string name;
    std::string layerName;
    float normalizedTime = 0.0f;  // of the clip's length; a looping state counts its loops in the whole part
    float length = 0.0f;          // seconds of one pass of the clip
    float speed = 1.0f;           // the state's speed times its speed parameter
    bool loop = false;

    // The state's own name, or "Layer.State".
    bool IsName(std::string_view stateName) const;
};

class Animator final : public Behaviour {
public:
    Ref<AnimatorController> controller;
    float speed = 1.0f;  // multiplies the time of every layer; below 0 counts as 0

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        type.Field("controller", &Animator::controller).Field("speed", &Animator::speed);
    }
    // An event of the controller's clips that no component of the animator's object handles is refused
    // when the file that places the animator loads, rather than warned about when it first fires.
    static void Check(const Animator& animator, FieldReader& reader);

    // lifecycle
    void OnEnable() override;
    void OnDisable() override;

    // parameters
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name);  // also tells whether a trigger is set
    void SetInteger(std::string_view name, int32_t value);
    int32_t GetInteger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    // Moves the parameter towards `value` as a critically damped spring that takes about `dampTime`
    // seconds to get there; call it every frame with the frame's time.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    float GetFloat(std::string_view name);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // layers
    int32_t layerCount();
    int32_t GetLayerIndex(std::string_view layerName);  // -1 when there is none of that name
    void SetLayerWeight(int32_t layer, float weight);   // clamped to [0, 1]; the base layer always counts in full
    float GetLayerWeight(int32_t layer);

    // states
    // Plays the state at once from `normalizedTime`, ending any cross-fade on that layer. Layer -1: the
    // first layer that has a state of that name.
    void Play(std::string_view stateName, int32_t layer = -1, float normalizedTime = 0.0f);
    // During a cross-fade the current state is the one being left.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int32_t layer);
    // The state being faded in; an empty info outside a cross-fade.
    AnimatorStateInfo GetNextAnimatorStateInfo(int32_t layer);
    bool IsInTransition(int32_t layer);

    // playback
    // One step of the animator, as the Animation stage takes it (tests drive it directly too).
    void Advance(float deltaTime);
    // The Animation stage: every enabled animator takes its step, in the order they were enabled.
    static void AdvanceAll(float deltaTime);
    // Binds the controller again from the start (after its object's children have changed, say).
    void Rebind();
    // The event whose handler is running, for the handlers that read its arguments; none otherwise.
    const AnimationEvent* firingEvent() const { return _firingEvent; }

private:
    // Binds when the controller field names another controller than the one bound; false without one.
    bool EnsureBound();
    // The parameter of that name and type, or nullptr (reported once).
    AnimatorParameters::Value* Parameter(std::string_view name, AnimatorParameterType type, bool orTrigger = false);
    bool CheckLayer(int32_t layer);
    AnimatorStateInfo Info(const Playhead& playhead, int32_t layer) const;
    void Fire(const std::vector<PassedEvent>& events);
    // Calls the handler on the object's components; false when none has it. Stops early when the
    // handler destroyed this animator (so nothing of it may be touched afterwards).
    bool Send(const AnimationEvent& event, ObjectId self);
    std::string Describe() const;  // "animator on 'Player' (controller 'animations/player.json')"

    ObjectId _bound;  // the controller bound, none before binding
    AnimatorParameters _parameters;
    AnimatorGraph _graph;
    AnimatorPose _pose;
    std::vector<AnimatorLayerPlayback> _layers;
    std::vector<float> _weights;
    const AnimationEvent* _firingEvent = nullptr;
};

}  // namespace fw
