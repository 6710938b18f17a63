#pragma once
// Marks where a middle piece of a track ends: the next segment attaches at `endAnchorTransform`.
// The piece starts at its own position.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"

class MiddlePartAnchors : public fw::Behaviour {
public:
    fw::Ref<fw::Transform> endAnchorTransform;

    glm::vec3 StartAnchor() const;
    // Without an end anchor (a designer's slip, reported by validation) the piece ends where it starts.
    glm::vec3 EndAnchor() const;
    glm::quat EndAnchorRotation() const;

    template <class T> static void Reflect(fw::TypeBuilder<T>& type) {
        type.Field("endAnchorTransform", &MiddlePartAnchors::endAnchorTransform).Required();
    }
};
