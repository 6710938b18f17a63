#pragma once
// A sphere collider. A non-uniform scale makes it no ellipsoid: the radius takes the largest scale axis.

#include "platform/physics/Collider.h"

namespace fw {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    WorldShape Shape() const override;

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        Collider::Reflect(type);
        type.Field("radius", &SphereCollider::radius);
    }
};

}  // namespace fw
