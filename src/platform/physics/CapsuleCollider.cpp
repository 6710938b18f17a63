/*
 * Turns the capsule's local fields into a world-space capsule, taking signs out of the sizes.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include "platform/object/GameObject.h"

namespace fw {

WorldShape CapsuleCollider::Shape() const {
    const Transform::WorldPose pose = transform().worldPose();
    const glm::vec3 scale = glm::abs(pose.scale);
    // The value indexes a three-part vector below, so it must stay within 0 to 2.
    const int32_t axis = std::clamp(direction, 0, 2);
    float radial = 0.0f;
    for (int32_t i = 0; i < 3; ++i)
        if (i != axis) radial = std::max(radial, scale[i]);
    WorldShape s;
    s.kind = WorldShape::Kind::Capsule;
    s.center = glm::vec3(pose.matrix * glm::vec4(center, 1.0f));
    s.rotation = pose.rotation;
    s.axis = axis;
    s.radius = std::abs(radius) * radial;
    // Radius 0.5, height 2, scale (3, 1, 1) along y: the radius becomes 1.5 and the height rises
    // to 3.
    s.height = std::max(std::abs(height) * scale[axis], 2.0f * s.radius);
    return s;
}

}  // namespace fw

FW_REGISTER_COMPONENT(fw::CapsuleCollider)
