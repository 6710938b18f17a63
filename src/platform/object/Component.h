#pragma once
// Components: the unit of behaviour. A component is owned by its GameObject; the engine calls its
// hooks in the order ARCHITECTURE.md fixes. Every hook is empty by default.

#include <cstdint>
#include <vector>

#include "platform/object/Object.h"

namespace fw {

class GameObject;
class Transform;
class Collider;
class Routine;
class RoutineHandle;

class Component : public Object {
public:
    ~Component() override;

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
    uint32_t _activationEpoch = 0;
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
