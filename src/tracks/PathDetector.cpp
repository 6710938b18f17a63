/*
 * Casts one ray per frame and passes on the path it finds; PathFollower ignores a path it already
 * has, so repeated hits do not disturb its distance.
 */
#include "tracks/PathDetector.h"

#include "platform/paths/PathCreator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "tracks/PathFollower.h"

FW_REGISTER_COMPONENT(PathDetector)

namespace {
// Every layer but "Ignore Raycast" (layer 2), as rays see by default.
constexpr int32_t DefaultRaycastLayers = ~(int32_t(1) << 2);
}  // namespace

void PathDetector::Awake() { _path = GetComponentInParent<PathFollower>(); }

void PathDetector::Update() {
    const glm::vec3 origin = transform().position() + transform().forward();
    fw::RaycastHit hit;
    // On a miss, or a hit without a path, the follower simply keeps its last one.
    if (!fw::Physics::Raycast(origin, {0.0f, -1.0f, 0.0f}, fw::Physics::Infinity, hit, DefaultRaycastLayers)) return;
    auto* path = hit.collider->GetComponentInParent<fw::PathCreator>();
    if (path && _path) _path->UpdatePath(path);
}
