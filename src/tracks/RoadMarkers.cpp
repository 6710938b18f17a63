/*
 * Finds points along a path and stands marker objects on them, taking position and rotation from
 * the same distance so that a marker faces the way the path runs there. A null prefab or marker
 * makes a call do nothing, so callers need no check of their own.
 */
#include "tracks/RoadMarkers.h"

#include "platform/object/Scene.h"

namespace RoadMarkers {

void RemovePrevious(fw::Ref<fw::GameObject>& start, fw::Ref<fw::GameObject>& finish) {
    // With one of the two missing, the other is left standing.
    if (!start || !finish) return;
    fw::DestroyImmediate(start.Get());
    fw::DestroyImmediate(finish.Get());
}

fw::GameObject* Spawn(const fw::Ref<fw::GameObject>& prefab, fw::Transform& parent, const fw::VertexPath& path,
                      float distance) {
    if (!prefab) return nullptr;
    return &fw::Instantiate(*prefab, path.GetPointAtDistance(distance), path.GetRotationAtDistance(distance), &parent);
}

void Place(fw::GameObject* marker, const fw::VertexPath& path, float distance) {
    if (marker)
        marker->transform().SetPositionAndRotation(path.GetPointAtDistance(distance),
                                                   path.GetRotationAtDistance(distance));
}

void AdjustRotation(fw::GameObject* marker) {
    if (!marker) return;
    const glm::vec3 angles = marker->transform().eulerAngles();
    marker->transform().SetEulerAngles({angles.x, angles.y, 0.0f});
}

}  // namespace RoadMarkers
