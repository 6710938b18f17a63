#pragma once
// A scene object: a name, a tag, a layer, an active flag, one Transform and its components. It owns its
// components and its children; nothing else lives here (behaviour lives in components).

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Transform.h"

namespace fw {

class Scene;

class GameObject final : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int32_t layer = 0;

    ~GameObject() override;

    // An object outside any scene: a template, or a hierarchy under construction. Its components are
    // not brought up until it (or a copy of it) enters a scene.
    static std::unique_ptr<GameObject> CreateDetached(std::string name);
    // A new child of this object, in this object's scene (brought up at once when that is active).
    GameObject& CreateChild(std::string name);

    Transform& transform() { return *_transform; }
    const Transform& transform() const { return *_transform; }
    Scene* scene() const { return _scene; }
    GameObject* parent() const { return _parent; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return _children; }

    // activation
    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool value);
    bool CompareTag(std::string_view value) const { return tag == value; }

    // components
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = Component::Make<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        AttachComponent(std::move(owned));
        return ref;
    }
    // Adds a component made elsewhere (the loader, Instantiate) and brings it up when the object is live.
    Component& AttachComponent(std::unique_ptr<Component> component);

    template <class T> T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = Component::As<T>(c.get()); t && !c->_destroying) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = Component::As<T>(c.get()); t && !c->_destroying) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first (hierarchy order).
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& child : _children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // This object first, then its ancestors.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* o = this; o; o = o->_parent)
            if (includeInactive || o->activeInHierarchy())
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
    // The trigger hooks its components hear, together: a crowd's pairs ask each step whether anyone on
    // either object listens, and this answers without reading every component.
    uint8_t triggerHooks() const { return _triggerHooks; }

private:
    friend class Transform;
    friend class Scene;
    friend class Lifecycle;
    friend class Component;

    explicit GameObject(std::string name);

    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (auto& child : _children) child->CollectInChildren(out, includeInactive);
    }

    Transform* _transform = nullptr;  // also _components[0]
    std::vector<std::unique_ptr<Component>> _components;
    uint8_t _triggerHooks = 0;  // of _components
    std::vector<std::unique_ptr<GameObject>> _children;
    GameObject* _parent = nullptr;
    Scene* _scene = nullptr;
    bool _activeSelf = true;
    bool _destroying = false;
};

template <class T> T* Component::GetComponent() const { return _gameObject->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return _gameObject->GetComponentInParent<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace fw
