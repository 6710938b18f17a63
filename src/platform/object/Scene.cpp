/*
 * Holds a scene's root objects and the per-stage lists of its live components, and carries out
 * creation, copying, delayed destruction and scene changes. Objects enter through Adopt, which
 * places them and then lets Lifecycle wake them; while a scene is being built, waking waits for
 * FinishBuilding. Destroy only queues an id, and ProcessPendingDestroys acts on it once it is due.
 * The queue is shared by all scenes, so a scene change empties it.
 */
#include "platform/object/Scene.h"

#include <algorithm>
#include <map>

#include "platform/log/Log.h"
#include "platform/object/Lifecycle.h"
#include "platform/object/TypeRegistry.h"
#include "platform/time/Time.h"

namespace fw {

// Scene

Scene::Scene(std::string name) : _name(std::move(name)) {}

Scene::~Scene() {
    // Every object gets its OnDisable / OnDestroy before any memory goes, so a hook that reaches into
    // another object of the scene still finds it.
    for (size_t i = 0; i < _roots.size(); ++i) {
        GameObject& root = *_roots[i];
        if (!root._destroying) {
            const ObjectId id = root.Id();
            Lifecycle::DestroyObjectNow(root);
            if (Object::Resolve(id)) continue;
            // For the first root this wraps the unsigned index round, and the loop's increment
            // brings it back to 0, where the next root now stands.
            --i;  // the root left the list
        }
    }
    _roots.clear();
}

GameObject& Scene::CreateObject(std::string objectName, Transform* parent) {
    if (parent) return parent->gameObject().CreateChild(std::move(objectName));
    return Adopt(GameObject::CreateDetached(std::move(objectName)));
}

// With a parent, the object joins the parent's scene, whichever scene this was called on. Refresh
// comes last so that the hooks find the object already linked into its place.
GameObject& Scene::Adopt(std::unique_ptr<GameObject> object, Transform* parent) {
    GameObject& ref = *object;
    if (parent) {
        GameObject& parentObject = parent->gameObject();
        ref._parent = &parentObject;
        Lifecycle::SetSceneRecursive(ref, parentObject.scene());
        parentObject._children.push_back(std::move(object));
    } else {
        Lifecycle::SetSceneRecursive(ref, this);
        _roots.push_back(std::move(object));
    }
    Lifecycle::Refresh(ref);
    return ref;
}

namespace {

// Depth first, an object before its children. An inactive object hides its whole subtree from the
// search.
GameObject* FindByName(const GameObject& object, std::string_view name) {
    if (!object.activeInHierarchy()) return nullptr;
    if (object.name == name) return const_cast<GameObject*>(&object);
    for (auto& child : object.children())
        if (GameObject* found = FindByName(*child, name)) return found;
    return nullptr;
}

}  // namespace

// A name with a slash is a path from a root: "Level/Door/Handle" looks for active roots called
// "Level" and asks each one's transform for "Door/Handle". Without a slash, any active object in
// the scene can match.
GameObject* Scene::Find(std::string_view name) const {
    const size_t slash = name.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view first = name.substr(0, slash);
        for (auto& root : _roots)
            if (root->name == first && root->activeInHierarchy())
                if (Transform* t = root->transform().Find(name.substr(slash + 1)))
                    if (t->gameObject().activeInHierarchy()) return &t->gameObject();
        return nullptr;
    }
    for (auto& root : _roots)
        if (GameObject* found = FindByName(*root, name)) return found;
    return nullptr;
}

void Scene::FinishBuilding() {
    if (!_building) return;
    // Cleared before the refresh, because no object counts as live while its scene is building. A
    // second call returns early and wakes nothing.
    _building = false;
    for (size_t i = 0; i < _roots.size(); ++i) Lifecycle::Refresh(*_roots[i]);
}

// The lists hold ids instead of pointers, so an entry whose component has been destroyed resolves
// to null until CompactLive removes it. The hooks are read only here, so a later change of them
// does not move a component between lists.
void Scene::RegisterLive(Component& component) {
    const uint8_t hooks = component.frameHooks();
    if (hooks & UsesStart) _starting.push_back(component.Id());
    if (hooks & UsesFixedUpdate) _fixedUpdating.push_back(component.Id());
    if (hooks & UsesUpdate) _updating.push_back(component.Id());
    if (hooks & UsesLateUpdate) _lateUpdating.push_back(component.Id());
}

const std::vector<ObjectId>& Scene::liveComponents(FrameHooks stage) const {
    switch (stage) {
        case UsesFixedUpdate: return _fixedUpdating;
        case UsesUpdate: return _updating;
        case UsesLateUpdate: return _lateUpdating;
        default: return _starting;
    }
}

void Scene::CompactLive() {
    auto gone = [](ObjectId id) { return Object::Resolve(id) == nullptr; };
    // Start is a one-time stage, so components that have started leave this list, while the other
    // lists drop only destroyed ones. The cast relies on RegisterLive putting nothing but
    // component ids in.
    std::erase_if(_starting, [](ObjectId id) {
        const auto* c = static_cast<const Component*>(Object::Resolve(id));
        return !c || c->IsStarted();
    });
    std::erase_if(_fixedUpdating, gone);
    std::erase_if(_updating, gone);
    std::erase_if(_lateUpdating, gone);
}

// Deferred destruction

namespace {

struct PendingDestroy {
    ObjectId id;
    int64_t dueMicros;  // scaled time
};

std::vector<PendingDestroy>& pendingDestroys() {
    static std::vector<PendingDestroy> list;
    return list;
}

// The due time is fixed at the moment of the call: at 2,000,000 with a delay that converts to
// 500,000, the target goes in the first pass whose time is at least 2,500,000.
void QueueDestroy(ObjectId id, float delay) {
    pendingDestroys().push_back({id, Time::timeMicros() + Time::ToMicros(delay)});
}

}  // namespace

void Destroy(GameObject* object, float delay) {
    if (object) QueueDestroy(object->Id(), delay);
}

void Destroy(Component* component, float delay) {
    if (component) QueueDestroy(component->Id(), delay);
}

void DestroyImmediate(GameObject* object) {
    if (object) Lifecycle::DestroyObjectNow(*object);
}

void DestroyImmediate(Component* component) {
    if (component) Lifecycle::DestroyComponentNow(*component);
}

void ProcessPendingDestroys() {
    const int64_t now = Time::timeMicros();
    // Destroying may queue more destruction (an OnDestroy calling Destroy): those wait for the next frame.
    std::vector<PendingDestroy> due;
    // Due entries leave the queue before any hook runs, since a hook that queues more would
    // invalidate the iterators of this loop.
    auto& list = pendingDestroys();
    for (auto it = list.begin(); it != list.end();) {
        if (it->dueMicros <= now) {
            due.push_back(*it);
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    for (const PendingDestroy& p : due) {
        // A target queued twice, or destroyed along with its parent, resolves to null by now; both
        // casts then give null and the entry is skipped.
        Object* target = Object::Resolve(p.id);
        if (auto* object = dynamic_cast<GameObject*>(target))
            Lifecycle::DestroyObjectNow(*object);
        else if (auto* component = dynamic_cast<Component*>(target))
            Lifecycle::DestroyComponentNow(*component);
    }
}

void ClearPendingDestroys() { pendingDestroys().clear(); }

// Instantiate

namespace {

struct ClonePair {
    const Component* original;
    Component* copy;
};

// First pass of a copy: builds the objects and blank components, and records in the map which new
// id stands for each old one. The copy belongs to no scene yet, so nothing in it can wake. Fields
// are left for InstantiateCopy, which works through the pairs.
std::unique_ptr<GameObject> CloneTree(const GameObject& original, CloneMap& map, std::vector<ClonePair>& pairs) {
    auto copy = GameObject::CreateDetached(original.name);
    copy->tag = original.tag;
    copy->layer = original.layer;
    copy->SetActive(original.activeSelf());
    const Transform& from = original.transform();
    Transform& to = copy->transform();
    to.localPosition = from.localPosition;
    to.localRotation = from.localRotation;
    to.localScale = from.localScale;
    map.Add(original.Id(), copy->Id());
    // The transform has an id of its own, so references to it need their own entry to be remapped.
    map.Add(from.Id(), to.Id());

    const auto& components = original.components();
    for (size_t i = 1; i < components.size(); ++i) {  // [0] is the transform, copied above
        const Component& c = *components[i];
        const TypeInfo* type = TypeRegistry::Of(c);
        // Such a component is left out of both the map and the pairs; the rest of the object is
        // still copied.
        if (!type) {
            Log::Error("cannot copy '{}': one of its components has no registered type", original.name);
            continue;
        }
        std::unique_ptr<Component> clone = type->create();
        Component& ref = copy->AttachComponent(std::move(clone));
        map.Add(c.Id(), ref.Id());
        pairs.push_back({&c, &ref});
    }
    for (auto& child : original.children()) {
        Lifecycle::AppendChild(*copy, CloneTree(*child, map, pairs));
    }
    return copy;
}

}  // namespace

GameObject& InstantiateCopy(const GameObject& original, Transform* parent, const glm::vec3* position,
                            const glm::quat* rotation, CloneMap* mapOut) {
    CloneMap localMap;
    CloneMap& map = mapOut ? *mapOut : localMap;
    std::vector<ClonePair> pairs;
    std::unique_ptr<GameObject> copy = CloneTree(original, map, pairs);

    // Fields after every copy exists, so that references inside the hierarchy can be remapped.
    for (const ClonePair& pair : pairs) {
        // Not null here, since CloneTree makes pairs only for components with a registered type.
        const TypeInfo* type = TypeRegistry::Of(*pair.original);
        for (const FieldInfo& field : type->fields) field.copy(*pair.original, *pair.copy, map);
        // The enabled flag is carried over apart from the reflected fields. The copy was created
        // from the original's own type, so the static cast holds.
        if (auto* from = dynamic_cast<const Behaviour*>(pair.original))
            static_cast<Behaviour*>(pair.copy)->SetEnabled(from->enabled());
    }

    Scene* scene = parent ? parent->gameObject().scene() : SceneManager::ActiveScene();
    GameObject& ref = *copy;
    if (!scene) {
        Log::Error("cannot instantiate '{}': no scene is loaded", original.name);
        static std::vector<std::unique_ptr<GameObject>> orphans;  // keeps the copy valid for the caller
        orphans.push_back(std::move(copy));
        return ref;
    }
    // The pose is set before the copy enters the scene, so its Awake sees where it stands.
    if (parent) {
        GameObject& parentObject = parent->gameObject();
        if (position || rotation) {
            // The given pose is in world space and has to be turned into the parent's space. Under
            // an unrotated, unscaled parent at (10, 0, 0), position (12, 0, 0) becomes
            // localPosition (2, 0, 0). A null position or rotation keeps the original's local
            // value.
            const glm::mat4 inverse = glm::inverse(parent->localToWorldMatrix());
            if (position) ref.transform().localPosition = glm::vec3(inverse * glm::vec4(*position, 1.0f));
            if (rotation) ref.transform().localRotation = glm::normalize(glm::inverse(parent->rotation()) * *rotation);
        }
        scene->Adopt(std::move(copy), &parentObject.transform());
    } else {
        if (position) ref.transform().localPosition = *position;
        if (rotation) ref.transform().localRotation = *rotation;
        scene->Adopt(std::move(copy));
    }
    return ref;
}

GameObject& Instantiate(const GameObject& original, Transform* parent) {
    return InstantiateCopy(original, parent, nullptr, nullptr, nullptr);
}

// Position and rotation are world values even when a parent is given.
GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    return InstantiateCopy(original, parent, &position, &rotation, nullptr);
}

// SceneManager

namespace {

// The name in pending stays behind after a load, so hasPending alone tells whether a request is
// waiting.
struct Manager {
    std::map<std::string, SceneManager::Builder, std::less<>> builders;
    SceneManager::Loader loader;
    std::unique_ptr<Scene> active;
    std::string pending;
    bool hasPending = false;
};

Manager& manager() {
    // Never destroyed: a scene still loaded when the process exits would otherwise be torn down during
    // static destruction, its OnDisable hooks reaching services whose statics are already gone. Everything
    // worth keeping is on disk already (every preference write is committed at once).
    static Manager& m = *new Manager;
    return m;
}

}  // namespace

// Registering a name again replaces its earlier builder.
void SceneManager::RegisterBuilder(const std::string& name, Builder builder) {
    manager().builders[name] = std::move(builder);
}

void SceneManager::SetLoader(Loader loader) { manager().loader = std::move(loader); }

// A registered builder answers without being run. Otherwise the loader really loads into a
// throwaway scene, so this costs about as much as a load. FinishBuilding is not called on the
// probe, and the error text is dropped.
bool SceneManager::HasScene(const std::string& name) {
    Manager& m = manager();
    if (m.builders.contains(name)) return true;
    if (!m.loader) return false;
    Scene probe(name);
    std::string error;
    return m.loader(name, probe, error);
}

Scene* SceneManager::ActiveScene() { return manager().active.get(); }

// Only notes the request, so the running scene stays intact until ProcessPendingLoad. A later call
// before then replaces the earlier name.
void SceneManager::LoadScene(const std::string& name) {
    Manager& m = manager();
    m.pending = name;
    m.hasPending = true;
}

bool SceneManager::LoadSceneNow(const std::string& name, std::string* error) {
    Manager& m = manager();
    // Built first and swapped in only when complete: a scene that cannot be built never replaces the one
    // that is playing. Nothing of the new scene wakes before the old one is destroyed completely.
    auto scene = std::make_unique<Scene>(name);
    std::string message;
    bool built = false;
    // A builder takes precedence over the loader when both know the name.
    if (auto it = m.builders.find(name); it != m.builders.end()) {
        it->second(*scene);
        built = true;
    } else if (m.loader) {
        built = m.loader(name, *scene, message);
    } else {
        message = "no scene named '" + name + "'";
    }
    if (!built) {
        if (message.empty()) message = "no scene named '" + name + "'";
        Log::Error("cannot load scene '{}': {}", name, message);
        if (error) *error = message;
        return false;
    }
    // The order matters: the old scene's hooks run first, then the queue is cleared, including
    // what those hooks added, and the new scene becomes the active one before it wakes, so that
    // its Awake hooks get it from ActiveScene.
    m.active.reset();
    ClearPendingDestroys();
    m.active = std::move(scene);
    m.active->FinishBuilding();
    return true;
}

bool SceneManager::HasPendingLoad() { return manager().hasPending; }

void SceneManager::ProcessPendingLoad() {
    Manager& m = manager();
    if (!m.hasPending) return;
    // Cleared before loading, so that a LoadScene call made by a hook during the load is kept for
    // the next pass.
    m.hasPending = false;
    LoadSceneNow(m.pending);
}

void SceneManager::UnloadAll() {
    Manager& m = manager();
    m.hasPending = false;
    m.active.reset();
    // After the reset, so that Destroy calls made by the dying scene's hooks are forgotten too.
    ClearPendingDestroys();
}

}  // namespace fw
