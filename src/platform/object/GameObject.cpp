/*
 * Builds the object tree and keeps ownership, parent links and scene pointers in step with the
 * lifecycle. Creating a child, attaching a component or switching the active flag changes the data
 * first and calls Lifecycle last, so the refresh sees the finished state. A detached object gets
 * no refresh when it is made.
 */
#include "platform/object/GameObject.h"

#include "platform/object/Lifecycle.h"
#include "platform/object/Scene.h"

namespace fw {

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {
    // Only an object may make its transform, so Component::Make cannot; the same note by hand.
    auto transform = std::unique_ptr<Transform>(new Transform());
    transform->_triggerHooks = Component::TriggerHooksOf<Transform>();
    transform->_frameHooks = Component::FrameHooksOf<Transform>();
    transform->_class = Component::ClassTag<Transform>();
    transform->_gameObject = this;
    _transform = transform.get();
    _triggerHooks = transform->_triggerHooks;
    _components.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Children first, then components in reverse order of addition (the transform last).
    _children.clear();
    while (!_components.empty()) _components.pop_back();
}

std::unique_ptr<GameObject> GameObject::CreateDetached(std::string objectName) {
    return std::unique_ptr<GameObject>(new GameObject(std::move(objectName)));
}

GameObject& GameObject::CreateChild(std::string childName) {
    auto child = std::unique_ptr<GameObject>(new GameObject(std::move(childName)));
    GameObject& ref = *child;
    child->_parent = this;
    // Scene and list entry are set before Refresh, so a hook run from there finds the child
    // already in the tree. The reference outlives the move because only the pointer moves.
    Lifecycle::SetSceneRecursive(*child, _scene);
    _children.push_back(std::move(child));
    Lifecycle::Refresh(ref);
    return ref;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->_parent)
        if (!o->_activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (_activeSelf == value) return;
    _activeSelf = value;
    Lifecycle::Refresh(*this);
}

Component& GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    component->_gameObject = this;
    // Masks are merged by OR, so components with hooks 1 and 4 give the object 5.
    _triggerHooks |= component->triggerHooks();
    _components.push_back(std::move(component));
    Lifecycle::RefreshComponent(ref);
    return ref;
}

}  // namespace fw
