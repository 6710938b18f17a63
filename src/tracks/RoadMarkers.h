#pragma once
// The start and finish markers that the generators place at the two ends of their segment: shared by
// AutoPathGenerator and AutoZigZagPathGenerator, which hold the same fields but no common base.

#include "platform/object/GameObject.h"
#include "platform/paths/VertexPath.h"

namespace RoadMarkers {

// Destroys both markers at once, only when both are there.
void RemovePrevious(fw::Ref<fw::GameObject>& start, fw::Ref<fw::GameObject>& finish);
// A copy of `prefab` as a child of `parent` at the path's point and rotation at `distance` (clamped to
// the path's ends); none when there is no prefab.
fw::GameObject* Spawn(const fw::Ref<fw::GameObject>& prefab, fw::Transform& parent, const fw::VertexPath& path,
                      float distance);
// Moves the markers there (them that exist).
void Place(fw::GameObject* marker, const fw::VertexPath& path, float distance);
// Keeps the x and y Euler angles of the marker's world rotation and sets its roll to 0.
void AdjustRotation(fw::GameObject* marker);

}  // namespace RoadMarkers
