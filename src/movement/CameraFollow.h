#pragma once
// Keeps its object (the view) at the offset from `target` that the scene placed it at, without turning:
// the free mover turns the character toward where it walks while the joystick steers in world axes,
// so a camera parented to the character would swing round with every turn and the steering would no
// longer match the screen.

#include <glm/glm.hpp>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/TypeRegistry.h"

namespace fw {
class Transform;
}

class CameraFollow : public fw::Behaviour {
public:
    fw::Ref<fw::Transform> target;

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& type) {
        type.Field("target", &CameraFollow::target).Required();
    }

    // The offset is taken here rather than on creation, so a target set by code after the component
    // was added is followed from where both stand at the first frame.
    void Start() override;
    // After every Update, so the view shows where the character has walked to in this frame.
    void LateUpdate() override;

private:
    glm::vec3 _offset{0.0f};
};
