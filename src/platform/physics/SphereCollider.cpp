#include "platform/physics/SphereCollider.h"

#include "platform/object/GameObject.h"

namespace fw {

WorldShape SphereCollider::Shape() const {
    const Transform& t = transform();
    const glm::vec3 scale = glm::abs(t.lossyScale());
    WorldShape s;
    s.kind = WorldShape::Kind::Sphere;
    s.center = t.TransformPoint(center);
    s.rotation = t.rotation();
    s.radius = std::abs(radius) * glm::max(scale.x, glm::max(scale.y, scale.z));
    return s;
}

}  // namespace fw

FW_REGISTER_COMPONENT(fw::SphereCollider)
