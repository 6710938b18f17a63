#pragma once
// A box collider: `size` is the full size along the object's local axes, before the object's scale.

#include "platform/physics/Collider.h"

namespace fw {

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};

    WorldShape Shape() const override;

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        Collider::Reflect(type);
        type.Field("size", &BoxCollider::size);
    }
};

}  // namespace fw
