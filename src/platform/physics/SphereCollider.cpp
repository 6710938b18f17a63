/*
 * Places a sphere collider in the world by applying its object's world pose to the local centre
 * and radius.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/object/GameObject.h"

namespace fw {

WorldShape SphereCollider::Shape() const {
    const Transform::WorldPose pose = transform().worldPose();
    const glm::vec3 scale = glm::abs(pose.scale);
    WorldShape s;
    s.kind = WorldShape::Kind::Sphere;
    s.center = glm::vec3(pose.matrix * glm::vec4(center, 1.0f));
    s.rotation = pose.rotation;
    // Mirroring cannot make the radius negative: 0.5 under scale (1, -3, 2) gives 1.5.
    s.radius = std::abs(radius) * glm::max(scale.x, glm::max(scale.y, scale.z));
    return s;
}

}  // namespace fw

FW_REGISTER_COMPONENT(fw::SphereCollider)
