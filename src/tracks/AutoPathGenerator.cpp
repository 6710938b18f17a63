#include "tracks/AutoPathGenerator.h"

#include "platform/log/Log.h"
#include "platform/paths/RoadMeshCreator.h"
#include "platform/time/Random.h"
#include "tracks/RequireComponent.h"
#include "tracks/RoadMarkers.h"

FW_REGISTER_COMPONENT(AutoPathGenerator)

void AutoPathGenerator::Awake() {
    RequireComponent<fw::PathCreator>(gameObject());
    RequireComponent<fw::RoadMeshCreator>(gameObject());
}

void AutoPathGenerator::GeneratePath() {
    if (amountOfPoints < 2)
        fw::Log::Warning("AutoPathGenerator on '{}': amountOfPoints is {}, but a path needs at least 2",
                         gameObject().name, amountOfPoints);
    fw::RoadMeshCreator& road = RequireComponent<fw::RoadMeshCreator>(gameObject());
    InitializePath();
    road.SetFlattenSurface(true);
    road.SetTextureTiling(pathLenght);
    road.SetRoadWidth(roadWidth);
}

void AutoPathGenerator::InitializePath() {
    pathComponent = &RequireComponent<fw::PathCreator>(gameObject());
    pathComponent->bezierPath = fw::BezierPath(GeneratePoints());
    pathComponent->bezierPath.globalNormalsAngle = 90.0f;
    pathComponent->bezierPath.autoControlLength = 0.3f;
    RemovePreviousStartAndFinish();
    if (useStartAndFinish) {
        SpawnStart();
        SpawnFinish();
        AdjustRotations();
    }
}

std::vector<glm::vec3> AutoPathGenerator::GeneratePoints() {
    std::vector<glm::vec3> points{glm::vec3(0.0f)};
    const float spacing = pathLenght / float(amountOfPoints - 1);
    for (int32_t i = 1; i < amountOfPoints; ++i) {
        const float x = fw::Random::Range(-xRandomness, xRandomness);
        const float y = fw::Random::Range(-yRandomness, yRandomness);
        points.emplace_back(x, y, spacing * float(i));
    }
    return points;
}

void AutoPathGenerator::SpawnStart() {
    if (fw::GameObject* marker = RoadMarkers::Spawn(startPrefab, transform(), VertexPath(), 0.0f)) {
        previousStartPrefab = marker;
        RoadMarkers::AdjustRotation(marker);
    }
}

void AutoPathGenerator::SpawnFinish() {
    const fw::VertexPath& path = VertexPath();
    if (fw::GameObject* marker = RoadMarkers::Spawn(finishPrefab, transform(), path, path.Length())) {
        previousFinishPrefab = marker;
        RoadMarkers::AdjustRotation(marker);
    }
}

void AutoPathGenerator::UpdateStartAndFinish() {
    if (!previousStartPrefab || !previousFinishPrefab) return;
    const fw::VertexPath& path = VertexPath();
    RoadMarkers::Place(previousStartPrefab.Get(), path, 0.0f);
    RoadMarkers::Place(previousFinishPrefab.Get(), path, path.Length());
    AdjustRotations();
}

void AutoPathGenerator::RemovePreviousStartAndFinish() {
    RoadMarkers::RemovePrevious(previousStartPrefab, previousFinishPrefab);
}

void AutoPathGenerator::AdjustRotations() {
    RoadMarkers::AdjustRotation(previousFinishPrefab.Get());
    RoadMarkers::AdjustRotation(previousStartPrefab.Get());
}
