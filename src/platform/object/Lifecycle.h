#pragma once
// Engine-internal: the one place where components wake, are enabled and disabled, and are destroyed.
// Every change that can alter a component's state (activation, enabling, parenting, entering a scene,
// destruction) ends in a call to Refresh, so the hooks stay symmetric whatever the order of changes.

#include <cstdint>
#include <memory>

#include "platform/object/GameObject.h"

namespace fw {

class Lifecycle {
public:
    // Whether the object's components should be awake and may be enabled now.
    static bool IsLive(const GameObject& object);
    // Brings the object and its subtree to the state their flags ask for: Awake and OnEnable per
    // component in order on becoming live (depth first), OnDisable on leaving it.
    static void Refresh(GameObject& object);
    static void RefreshComponent(Component& component);

    static void DestroyObjectNow(GameObject& object);
    static void DestroyComponentNow(Component& component);

    // Takes the object out of its owner (its parent, or its scene's roots).
    static std::unique_ptr<GameObject> Detach(GameObject& object);
    // Moves on whenever an object leaves its parent (re-parenting, destruction): what was worked out from
    // an object's ancestors (a collider's rigid body) holds while it stays the same.
    static uint64_t HierarchyVersion() { return _hierarchyVersion; }
    static void SetSceneRecursive(GameObject& object, Scene* scene);
    // Puts a detached hierarchy under `parent` without bringing it up.
    static void AppendChild(GameObject& parent, std::unique_ptr<GameObject> child);

private:
    static void RunDestroyCallbacks(GameObject& object);

    static inline uint64_t _hierarchyVersion = 0;
};

// Stage 8 of the frame: carries out the Destroy calls that are due.
void ProcessPendingDestroys();
// Forgets every queued Destroy (their targets went with the scene).
void ClearPendingDestroys();

}  // namespace fw
