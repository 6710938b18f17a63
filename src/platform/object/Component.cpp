/*
 * Turns a change of a behaviour's enabled flag into a lifecycle refresh, skipped when the value is
 * unchanged or no object owns the component yet.
 */
#include "platform/object/Component.h"

#include "platform/object/Lifecycle.h"

namespace fw {

Component::~Component() = default;

Transform& Component::transform() const { return _gameObject->transform(); }

void Component::RefreshEnabledState() {
    if (_gameObject) Lifecycle::RefreshComponent(*this);
}

void Behaviour::SetEnabled(bool value) {
    if (_enabled == value) return;
    _enabled = value;
    RefreshEnabledState();
}

}  // namespace fw
