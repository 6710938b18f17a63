#pragma once
// The loaded objects of one scene, and the scene manager that builds, reloads and finds them.
//
// A scene is built by a registered builder or from its file (platform/assets). While it is being built
// nothing is brought up; when building ends the objects are brought up in order, depth first, so every
// reference between them is in place before the first Awake.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/CloneMap.h"
#include "platform/object/GameObject.h"

namespace fw {

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();  // destroys every object, with the usual OnDisable / OnDestroy calls
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return _name; }

    // A new root object (or a child of `parent`), brought up at once unless the scene is being built.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Takes a detached hierarchy into the scene as a root, or under `parent`.
    GameObject& Adopt(std::unique_ptr<GameObject> object, Transform* parent = nullptr);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return _roots; }

    // First object with this name that is active in the hierarchy, in scene order; a path "a/b" walks down
    // from a root.
    GameObject* Find(std::string_view name) const;

    // First component of type T on an object active in the hierarchy, in scene order (with
    // includeInactive: on any object). Whether the component is enabled, or has woken yet, does not
    // matter: a component asking in its Awake finds one that comes later in the scene.
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& root : _roots)
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& root : _roots)
            for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
        return out;
    }

    bool IsBuilding() const { return _building; }
    // Ends the building phase: brings every active root up, in order.
    void FinishBuilding();

    // The components that have woken, in wake order, whose class overrides the stage's hook (see
    // FrameHooks): the frame's stages walk these. The Start list holds those not started yet.
    const std::vector<ObjectId>& liveComponents(FrameHooks stage) const;

private:
    friend class Lifecycle;
    friend class Transform;
    friend class Engine;

    void RegisterLive(Component& component);
    // Drops the ids of destroyed components, and of started ones from the Start list (end of frame only).
    void CompactLive();

    std::string _name;
    std::vector<std::unique_ptr<GameObject>> _roots;
    std::vector<ObjectId> _starting;
    std::vector<ObjectId> _fixedUpdating;
    std::vector<ObjectId> _updating;
    std::vector<ObjectId> _lateUpdating;
    bool _building = true;
};

// Builds, holds and reloads the active scene. Scene NAME comes from a builder registered under NAME or,
// failing that, from the scene loader (the file assets/scenes/NAME.json).
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    // Fills `scene` from its source; returns false with a message in `error` when it cannot.
    using Loader = std::function<bool(const std::string& name, Scene& scene, std::string& error)>;

    static void RegisterBuilder(const std::string& name, Builder builder);
    static void SetLoader(Loader loader);
    static bool HasScene(const std::string& name);

    static Scene* ActiveScene();
    // Asks for `name` to replace the active scene at the end of the frame.
    static void LoadScene(const std::string& name);
    // Replaces the active scene now: the old one is destroyed completely, then the new one is built.
    // Returns false (and keeps no half-built scene) when it cannot be built.
    static bool LoadSceneNow(const std::string& name, std::string* error = nullptr);
    static bool HasPendingLoad();
    // Stage 8 of the frame: carries out a pending load.
    static void ProcessPendingLoad();
    // Destroys the active scene (shut-down, tests).
    static void UnloadAll();
};

// Scene-graph operations of the engine, as free functions (they act on any object).

// Destroys at the end of the current frame (after `delay` seconds of scaled time, if given).
void Destroy(GameObject* object, float delay = 0.0f);
void Destroy(Component* component, float delay = 0.0f);
// Destroys now: OnDisable (if enabled) then OnDestroy, children first.
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);

// Deep-copies `original` with its components' designer fields; references that point inside it are
// remapped to the copies. The copy goes under `parent` (keeping its local pose) or to the active scene's roots.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
// The general form: `position` / `rotation` (world) when given; `map` receives old id -> copy id.
GameObject& InstantiateCopy(const GameObject& original, Transform* parent, const glm::vec3* position,
                            const glm::quat* rotation, CloneMap* map);

// Copies the component's object and returns the copy's matching component.
template <class T>
    requires std::is_base_of_v<Component, T>
T& Instantiate(const T& original, Transform* parent = nullptr) {
    CloneMap map;
    InstantiateCopy(original.gameObject(), parent, nullptr, nullptr, &map);
    return *static_cast<T*>(Object::Resolve(map.Map(original.Id())));
}
template <class T>
    requires std::is_base_of_v<Component, T>
T& Instantiate(const T& original, const glm::vec3& position, const glm::quat& rotation, Transform* parent = nullptr) {
    CloneMap map;
    InstantiateCopy(original.gameObject(), parent, &position, &rotation, &map);
    return *static_cast<T*>(Object::Resolve(map.Map(original.Id())));
}

}  // namespace fw
