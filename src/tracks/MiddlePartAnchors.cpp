/*
 * Reads the anchors from the live transforms at each call, so the answers are right only once the
 * piece has been put in its place.
 */
#include "tracks/MiddlePartAnchors.h"

FW_REGISTER_COMPONENT(MiddlePartAnchors)

glm::vec3 MiddlePartAnchors::StartAnchor() const { return transform().position(); }

glm::vec3 MiddlePartAnchors::EndAnchor() const {
    const fw::Transform* end = endAnchorTransform.Get();
    return (end ? *end : transform()).position();
}

glm::quat MiddlePartAnchors::EndAnchorRotation() const {
    const fw::Transform* end = endAnchorTransform.Get();
    return (end ? *end : transform()).rotation();
}
