/*
 * Equips a generator's object for road building and looks after the markers at the two ends of its
 * path. RequireCompanions makes sure of the components, and SetUpRoad then writes the settings
 * into the road component it is handed. Markers come from Spawn, follow a changed path through
 * UpdateStartAndFinish and go through RemovePrevious; no state is kept here, so the caller holds
 * the references.
 */
#include "tracks/RoadSegment.h"

#include "platform/log/Log.h"
#include "platform/object/Scene.h"
#include "platform/paths/PathCreator.h"
#include "platform/paths/RoadMeshCreator.h"
#include "tracks/RequireComponent.h"

namespace RoadSegment {
namespace {

void Place(fw::GameObject& marker, const fw::VertexPath& path, float distance) {
    marker.transform().SetPositionAndRotation(path.GetPointAtDistance(distance), path.GetRotationAtDistance(distance));
}

void AdjustRotation(fw::GameObject* marker) {
    if (!marker) return;
    const glm::vec3 angles = marker->transform().eulerAngles();
    marker->transform().SetEulerAngles({angles.x, angles.y, 0.0f});
}

}  // namespace

void RequireCompanions(fw::GameObject& object) {
    RequireComponent<fw::PathCreator>(object);
    RequireComponent<fw::RoadMeshCreator>(object);
}

void CheckPoints(const char* generator, const fw::GameObject& object, int32_t amountOfPoints) {
    // Only logs: the caller still has to cope with a count of 1, 0 or less.
    if (amountOfPoints < 2)
        fw::Log::Warning("{} on '{}': amountOfPoints is {}, but a path needs at least 2", generator, object.name,
                         amountOfPoints);
}

void SetUpRoad(fw::RoadMeshCreator& road, float pathLenght, float roadWidth) {
    road.SetFlattenSurface(true);
    road.SetTextureTiling(pathLenght);
    road.SetRoadWidth(roadWidth);
}

void RemovePrevious(fw::Ref<fw::GameObject>& start, fw::Ref<fw::GameObject>& finish) {
    if (!start || !finish) return;
    fw::DestroyImmediate(start.Get());
    fw::DestroyImmediate(finish.Get());
}

fw::GameObject* Spawn(const fw::Ref<fw::GameObject>& prefab, fw::Transform& parent, const fw::VertexPath& path,
                      float distance) {
    if (!prefab) return nullptr;
    return &fw::Instantiate(*prefab, path.GetPointAtDistance(distance), path.GetRotationAtDistance(distance), &parent);
}

void UpdateStartAndFinish(const fw::Ref<fw::GameObject>& start, const fw::Ref<fw::GameObject>& finish,
                          const fw::VertexPath& path) {
    if (!start || !finish) return;
    Place(*start, path, 0.0f);
    // The full length is the distance of the path's far end, as 0 is that of its start.
    Place(*finish, path, path.Length());
    // Has to follow both Place calls, which overwrite the whole rotation and would bring the
    // path's roll back.
    AdjustRotations(start, finish);
}

void AdjustRotations(const fw::Ref<fw::GameObject>& start, const fw::Ref<fw::GameObject>& finish) {
    AdjustRotation(finish.Get());
    AdjustRotation(start.Get());
}

}  // namespace RoadSegment
