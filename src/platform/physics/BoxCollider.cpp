#include "platform/physics/BoxCollider.h"

#include "platform/object/GameObject.h"

namespace fw {

WorldShape BoxCollider::Shape() const {
    const Transform& t = transform();
    WorldShape s;
    s.kind = WorldShape::Kind::Box;
    s.center = t.TransformPoint(center);
    s.rotation = t.rotation();
    s.halfExtents = glm::abs(size * t.lossyScale()) * 0.5f;
    return s;
}

}  // namespace fw

FW_REGISTER_COMPONENT(fw::BoxCollider)
