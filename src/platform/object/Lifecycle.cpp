/*
 * Moves components between asleep, enabled, disabled and destroyed. Refresh walks an object's
 * subtree and RefreshComponent compares each component's recorded state with what the hierarchy
 * now asks for, calling only the hooks that close the gap. Destruction runs the callbacks of a
 * whole subtree before the object is detached and freed. Hooks may destroy the very thing being
 * worked on, so Refresh and the destroy functions look up an id taken beforehand before going on.
 */
#include "platform/object/Lifecycle.h"

#include <algorithm>

#include "platform/object/Scene.h"

namespace fw {

bool Lifecycle::IsLive(const GameObject& object) {
    return object._scene && !object._scene->IsBuilding() && !object._destroying && object.activeInHierarchy();
}

void Lifecycle::RefreshComponent(Component& c) {
    GameObject& object = *c._gameObject;
    const bool live = IsLive(object);
    if (!live) {
        // Leaving the live hierarchy ends the component's routines (they check the epoch).
        if (c._awake) ++c._activationEpoch;
        if (c._enabledState) {
            c._enabledState = false;
            c.OnDisable();
        }
        // _awake stays set, so a component that becomes live again gets OnEnable but no second
        // Awake.
        return;
    }
    const ObjectId id = c.Id();
    if (!c._awake && !c._destroying) {
        c._awake = true;
        // Happens once per component, because _awake is already set; the scene's frame lists
        // therefore get no duplicates from here.
        object._scene->RegisterLive(c);
        c.Awake();
        if (!Object::Resolve(id)) return;
    }
    // Liveness is worked out again, since Awake may have deactivated the object or disabled the
    // component.
    const bool shouldBeEnabled = c._awake && !c._destroying && c.IsEnabledSelf() && IsLive(object);
    if (shouldBeEnabled && !c._enabledState) {
        // Set before the hook, so a refresh started from inside OnEnable finds nothing left to do.
        c._enabledState = true;
        c.OnEnable();
    } else if (!shouldBeEnabled && c._enabledState) {
        c._enabledState = false;
        c.OnDisable();
    }
}

void Lifecycle::Refresh(GameObject& object) {
    const ObjectId id = object.Id();
    // Indexes, not iterators: a hook may add components or children as we go.
    for (size_t i = 0; i < object._components.size(); ++i) {
        RefreshComponent(*object._components[i]);
        // When a hook destroyed the object, its component list went with it and the loop must not
        // read it again.
        if (!Object::Resolve(id)) return;
    }
    for (size_t i = 0; i < object._children.size(); ++i) {
        Refresh(*object._children[i]);
        if (!Object::Resolve(id)) return;
    }
}

// Ownership passes to the caller, so dropping the result frees the object. Null means that no
// owner held it. The object keeps its _scene pointer.
std::unique_ptr<GameObject> Lifecycle::Detach(GameObject& object) {
    std::vector<std::unique_ptr<GameObject>>* owner = nullptr;
    if (object._parent)
        owner = &object._parent->_children;
    else if (object._scene)
        owner = &object._scene->_roots;
    if (!owner) return nullptr;
    auto it = std::find_if(owner->begin(), owner->end(), [&](auto& p) { return p.get() == &object; });
    if (it == owner->end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    owner->erase(it);
    object._parent = nullptr;
    ++_hierarchyVersion;
    return owned;
}

void Lifecycle::SetSceneRecursive(GameObject& object, Scene* scene) {
    object._scene = scene;
    for (auto& child : object._children) SetSceneRecursive(*child, scene);
}

void Lifecycle::AppendChild(GameObject& parent, std::unique_ptr<GameObject> child) {
    child->_parent = &parent;
    SetSceneRecursive(*child, parent._scene);
    parent._children.push_back(std::move(child));
}

// Children finish first, then every component here gets OnDisable before the first OnDestroy. With
// components A and B and a child's C: C disable, C destroy, A disable, B disable, A destroy, B
// destroy. Components that never woke get no hook.
void Lifecycle::RunDestroyCallbacks(GameObject& object) {
    object._destroying = true;
    for (size_t i = 0; i < object._children.size(); ++i) RunDestroyCallbacks(*object._children[i]);
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component& c = *object._components[i];
        if (c._awake) ++c._activationEpoch;
        if (c._enabledState) {
            c._enabledState = false;
            c.OnDisable();
        }
    }
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component& c = *object._components[i];
        c._destroying = true;
        if (c._awake) c.OnDestroy();
    }
}

void Lifecycle::DestroyObjectNow(GameObject& object) {
    if (object._destroying) return;  // already on its way out (a hook destroyed it again)
    const ObjectId id = object.Id();
    RunDestroyCallbacks(object);
    if (!Object::Resolve(id)) return;
    std::unique_ptr<GameObject> owned = Detach(object);
    // A detached root (a template) is owned by whoever made it; its callbacks ran, it stays allocated.
    owned.reset();
}

void Lifecycle::DestroyComponentNow(Component& c) {
    if (c._destroying) return;
    GameObject& object = *c._gameObject;
    if (&c == &object.transform()) {
        DestroyObjectNow(object);  // a transform cannot live without its object
        return;
    }
    const ObjectId id = c.Id();
    c._destroying = true;
    if (c._awake) ++c._activationEpoch;
    if (c._enabledState) {
        c._enabledState = false;
        c.OnDisable();
    }
    if (!Object::Resolve(id)) return;
    if (c._awake) c.OnDestroy();
    if (!Object::Resolve(id)) return;
    auto& list = object._components;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
    // The bits of several components are merged, so one component's share cannot be subtracted;
    // the mask is built again from those that remain.
    object._triggerHooks = 0;
    for (const auto& other : list) object._triggerHooks |= other->triggerHooks();
}

}  // namespace fw
