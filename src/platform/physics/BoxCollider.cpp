/*
 * Builds the collider's world-space box from a single reading of the transform's pose.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/object/GameObject.h"

namespace fw {

WorldShape BoxCollider::Shape() const {
    const Transform::WorldPose pose = transform().worldPose();
    WorldShape s;
    s.kind = WorldShape::Kind::Box;
    s.center = glm::vec3(pose.matrix * glm::vec4(center, 1.0f));
    s.rotation = pose.rotation;
    // Taking abs keeps a mirrored scale valid: size 2 at scale -3 gives 3.
    s.halfExtents = glm::abs(size * pose.scale) * 0.5f;
    return s;
}

}  // namespace fw

FW_REGISTER_COMPONENT(fw::BoxCollider)
