/*
 * Follows a path by projection, not by adding up distance: each frame a point slightly ahead of
 * the object is mapped to the nearest distance along the path, and position and rotation are then
 * drawn towards the path there.
 */
#include "tracks/PathFollower.h"

#include <algorithm>

#include "platform/math/Math.h"
#include "platform/time/Time.h"

FW_REGISTER_COMPONENT(PathFollower)

void PathFollower::UpdatePath(fw::PathCreator* path) {
    if (path == _currentPath.Get()) return;
    _currentPath = path;
    // Must follow the assignment, as it measures on `_currentPath`.
    ResetDistance();
}

void PathFollower::Awake() { _movement = GetComponentInChildren<MoveBase>(); }

void PathFollower::Update() {
    fw::PathCreator* path = _currentPath.Get();
    if (!_movement || !_movement->CanMove() || !path) return;
    const float dt = fw::Time::deltaTime();
    UpdateDistance();
    const fw::VertexPath& vertexPath = path->path();
    const glm::vec3 target = vertexPath.GetPointAtDistance(_distance);
    // Capped at 1 so that the step cannot overshoot: at speed 3 and a 0.02 s frame it covers 0.6
    // of the gap, and from speed 5 up it lands on the target.
    const float t = std::clamp(dt * _movement->Speed() * 10.0f, 0.0f, 1.0f);
    const glm::vec3 position = transform().position();
    transform().SetPosition(position + (target - position) * t);
    transform().SetRotation(
        fw::Nlerp(_prevRotation, vertexPath.GetRotationAtDistance(_distance), dt * _movement->RotationSpeed()));
    UpdatePrevRotation();
}

void PathFollower::UpdateDistance() {
    const glm::vec3 ahead =
        transform().position() + transform().forward() * fw::Time::deltaTime() * _movement->Speed();
    _distance = _currentPath->path().GetClosestDistanceAlongPath(ahead);
}

void PathFollower::UpdatePrevRotation() { _prevRotation = transform().rotation(); }

void PathFollower::ResetDistance() {
    if (fw::PathCreator* path = _currentPath.Get())
        _distance = path->path().GetClosestDistanceAlongPath(transform().position());
}
