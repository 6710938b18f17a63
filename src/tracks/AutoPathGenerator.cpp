/*
 * Builds a segment in a fixed order: scattered points, a Bezier path through them, optional
 * markers placed along that path, and last the road mesh settings. The path component found on the
 * way is kept in the base class's `pathComponent`, through which the marker methods and the base
 * getters read the same path. A caller may also set the prefabs after generation and call the two
 * spawn methods itself.
 */
#include "tracks/AutoPathGenerator.h"

#include "platform/paths/RoadMeshCreator.h"
#include "platform/time/Random.h"
#include "tracks/RequireComponent.h"
#include "tracks/RoadSegment.h"

FW_REGISTER_COMPONENT(AutoPathGenerator)

void AutoPathGenerator::Awake() {
    RoadSegment::RequireCompanions(gameObject());
}

void AutoPathGenerator::GeneratePath() {
    RoadSegment::CheckPoints("AutoPathGenerator", gameObject(), amountOfPoints);
    fw::RoadMeshCreator& road = RequireComponent<fw::RoadMeshCreator>(gameObject());
    InitializePath();
    RoadSegment::SetUpRoad(road, pathLenght, roadWidth);
}

void AutoPathGenerator::InitializePath() {
    pathComponent = &RequireComponent<fw::PathCreator>(gameObject());
    // The new path has to be in place before any marker is spawned, because markers are positioned
    // by distance along it.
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
    // The divisor is the number of gaps, so at least 2 points are needed: 5 points over 100 units
    // lie 25 apart, at z = 0, 25, 50, 75 and 100. The first stays at the origin without scatter.
    const float spacing = pathLenght / float(amountOfPoints - 1);
    for (int32_t i = 1; i < amountOfPoints; ++i) {
        const float x = fw::Random::Range(-xRandomness, xRandomness);
        const float y = fw::Random::Range(-yRandomness, yRandomness);
        points.emplace_back(x, y, spacing * float(i));
    }
    return points;
}

void AutoPathGenerator::SpawnStart() {
    if (fw::GameObject* marker = RoadSegment::Spawn(startPrefab, transform(), VertexPath(), 0.0f)) {
        previousStartPrefab = marker;
        RoadSegment::AdjustRotations(previousStartPrefab, nullptr);
    }
}

void AutoPathGenerator::SpawnFinish() {
    const fw::VertexPath& path = VertexPath();
    if (fw::GameObject* marker = RoadSegment::Spawn(finishPrefab, transform(), path, path.Length())) {
        previousFinishPrefab = marker;
        RoadSegment::AdjustRotations(nullptr, previousFinishPrefab);
    }
}

void AutoPathGenerator::UpdateStartAndFinish() {
    RoadSegment::UpdateStartAndFinish(previousStartPrefab, previousFinishPrefab, VertexPath());
}

void AutoPathGenerator::RemovePreviousStartAndFinish() {
    RoadSegment::RemovePrevious(previousStartPrefab, previousFinishPrefab);
}

void AutoPathGenerator::AdjustRotations() {
    RoadSegment::AdjustRotations(previousStartPrefab, previousFinishPrefab);
}
