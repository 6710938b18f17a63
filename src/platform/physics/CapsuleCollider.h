#pragma once
// A capsule collider along one local axis. `height` runs tip to tip (a height below twice the radius
// makes a sphere). The radius scales with the larger of the two other scale axes.

#include "platform/physics/Collider.h"

namespace fw {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int32_t direction = 1;  // 0 x, 1 y, 2 z

    WorldShape Shape() const override;

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        Collider::Reflect(type);
        type.Field("radius", &CapsuleCollider::radius)
            .Field("height", &CapsuleCollider::height)
            .Field("direction", &CapsuleCollider::direction);
    }
};

}  // namespace fw
