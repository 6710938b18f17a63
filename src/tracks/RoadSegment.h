#pragma once
// What the two segment generators (AutoPathGenerator, AutoZigZagPathGenerator) share but no common
// base gives them: their companion components, the road's settings and their start and finish markers.

#include <cstdint>

#include "platform/object/GameObject.h"
#include "platform/paths/VertexPath.h"

namespace fw {
class RoadMeshCreator;
}

namespace RoadSegment {

// The Bezier path and road-mesh components come with a generator.
void RequireCompanions(fw::GameObject& object);
// Warns once per generation when a generator has too few points for a path.
void CheckPoints(const char* generator, const fw::GameObject& object, int32_t amountOfPoints);
// A flat road, its pattern repeated once per unit of the segment's designed length.
void SetUpRoad(fw::RoadMeshCreator& road, float pathLenght, float roadWidth);

// Destroys both markers at once, only when both are there.
void RemovePrevious(fw::Ref<fw::GameObject>& start, fw::Ref<fw::GameObject>& finish);
// A copy of `prefab` as a child of `parent` at the path's point and rotation at `distance` (clamped to
// the path's ends); none when there is no prefab.
fw::GameObject* Spawn(const fw::Ref<fw::GameObject>& prefab, fw::Transform& parent, const fw::VertexPath& path,
                      float distance);
// Only when both markers exist: the start to the path's start, the finish to its end, then rolls 0.
void UpdateStartAndFinish(const fw::Ref<fw::GameObject>& start, const fw::Ref<fw::GameObject>& finish,
                          const fw::VertexPath& path);
// For the finish marker, then the start marker (those that exist): keeps the x and y Euler angles of
// the world rotation and sets the roll to 0.
void AdjustRotations(const fw::Ref<fw::GameObject>& start, const fw::Ref<fw::GameObject>& finish);

}  // namespace RoadSegment
