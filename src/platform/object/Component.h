#pragma once
// Components: the unit of behaviour. A component is owned by its GameObject; the engine calls its
// hooks in the order ARCHITECTURE.md fixes. Every hook is empty by default.

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/object/Object.h"

namespace fw {

class GameObject;
class Transform;
class Collider;
class Routine;
class RoutineHandle;

// The trigger hooks a component's class overrides (see Component::TriggerHooksOf).
enum TriggerHooks : uint8_t {
    TriggerHooksNone = 0,
    HearsTriggerEnter = 1,
    HearsTriggerStay = 2,
    HearsTriggerExit = 4,
    TriggerHooksAll = 7,
};

// The per-frame hooks a component's class overrides (see Component::FrameHooksOf): the frame's stages
// call a component only for the hooks its class overrides, so an object whose components override
// none (a collider, a body, a mesh) costs nothing per frame.
enum FrameHooks : uint8_t {
    FrameHooksNone = 0,
    UsesStart = 1,
    UsesFixedUpdate = 2,
    UsesUpdate = 4,
    UsesLateUpdate = 8,
    FrameHooksAll = 15,
};

class Component : public Object {
public:
    ~Component() override;

    // Makes a component of class T. The physics asks each step, pair by pair, who wants to hear of
    // an overlap: a crowd's thousands of staying pairs are then skipped when no class overrides the hook;
    // the frame's stages list only the components whose class overrides theirs. Every component is made
    // here (AddComponent, files, copies).
    template <class T, class... Args> static std::unique_ptr<T> Make(Args&&... args) {
        auto component = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
        component->_triggerHooks = TriggerHooksOf<T>();
        component->_frameHooks = FrameHooksOf<T>();
        component->_class = ClassTag<T>();
        return component;
    }
    // One address per class, noted by Make: a look-up by a final class (a canvas, a body, a rect) is
    // then one comparison per component instead of a dynamic_cast, which walks the class hierarchy and
    // compares type names. A class that others derive from is still matched by dynamic_cast.
    template <class T> static const void* ClassTag() { return &classTag<std::remove_cv_t<T>>; }
    template <class T> static T* As(Component* component) {
        if constexpr (std::is_final_v<T>) {
            if (component->_class) return component->_class == ClassTag<T>() ? static_cast<T*>(component) : nullptr;
        }
        return dynamic_cast<T*>(component);
    }
    // An override anywhere between Component and T counts; so does one hidden from here, since only an
    // override can hide the public hook.
    template <class T> static constexpr uint8_t TriggerHooksOf() {
        uint8_t hooks = TriggerHooksNone;
        if constexpr (!requires { &T::OnTriggerEnter; }) hooks |= HearsTriggerEnter;
        else if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)>) hooks |= HearsTriggerEnter;
        if constexpr (!requires { &T::OnTriggerStay; }) hooks |= HearsTriggerStay;
        else if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)>) hooks |= HearsTriggerStay;
        if constexpr (!requires { &T::OnTriggerExit; }) hooks |= HearsTriggerExit;
        else if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider&)>) hooks |= HearsTriggerExit;
        return hooks;
    }
    uint8_t triggerHooks() const { return _triggerHooks; }
    // The same for the per-frame hooks. A class that overrides FixedUpdate, Update or LateUpdate is
    // started too, since those wait for Start.
    template <class T> static constexpr uint8_t FrameHooksOf() {
        uint8_t hooks = FrameHooksNone;
        if constexpr (!requires { &T::Start; }) hooks |= UsesStart;
        else if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) hooks |= UsesStart;
        if constexpr (!requires { &T::FixedUpdate; }) hooks |= UsesFixedUpdate;
        else if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) hooks |= UsesFixedUpdate;
        if constexpr (!requires { &T::Update; }) hooks |= UsesUpdate;
        else if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) hooks |= UsesUpdate;
        if constexpr (!requires { &T::LateUpdate; }) hooks |= UsesLateUpdate;
        else if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) hooks |= UsesLateUpdate;
        if (hooks != FrameHooksNone) hooks |= UsesStart;
        return hooks;
    }
    uint8_t frameHooks() const { return _frameHooks; }

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;

    // Overridden by Behaviour; a plain component is always enabled.
    virtual bool IsEnabledSelf() const { return true; }
    // Enabled, awake and on an object that is active in the hierarchy: the state in which the
    // per-frame hooks run.
    bool isActiveAndEnabled() const { return _enabledState; }

    // Shorthands for the same calls on gameObject().
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Timed routines (platform/routine). A routine belongs to this component: it ends when the object is
    // deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();
    // Moves on each time the object leaves the hierarchy's active state; a routine started under an
    // older epoch has ended.
    uint32_t ActivationEpoch() const { return _activationEpoch; }

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    bool IsAwake() const { return _awake; }
    bool IsStarted() const { return _started; }
    bool IsDestroying() const { return _destroying; }

protected:
    Component() = default;
    // Re-evaluates OnEnable / OnDisable after a change of the enabled flag.
    void RefreshEnabledState();

private:
    friend class GameObject;
    friend class Lifecycle;
    friend class Scene;
    friend class Engine;

    GameObject* _gameObject = nullptr;
    bool _awake = false;
    bool _started = false;
    bool _enabledState = false;  // OnEnable ran without a matching OnDisable
    bool _destroying = false;    // destruction is under way (a deferred Destroy sets it at the end of the frame)
    uint8_t _triggerHooks = TriggerHooksAll;  // until Make knows better
    uint8_t _frameHooks = FrameHooksAll;
    uint32_t _activationEpoch = 0;
    const void* _class = nullptr;  // Make's ClassTag, none for a component made otherwise

    template <class T> static constexpr char classTag = 0;
};

// A component with an `enabled` switch.
class Behaviour : public Component {
public:
    bool enabled() const { return _enabled; }
    void SetEnabled(bool value);
    bool IsEnabledSelf() const override { return _enabled; }

private:
    bool _enabled = true;
};

}  // namespace fw

// The shorthands above are defined with GameObject; every user of a component gets them.
#include "platform/object/GameObject.h"
