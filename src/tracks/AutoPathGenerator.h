#pragma once
// A gently wandering road segment straight ahead (+z): `amountOfPoints` points spaced evenly over
// `pathLenght`, each scattered sideways and up by at most `xRandomness` and `yRandomness`, joined by a
// smooth Bezier path with a flat road on it.
//
// SpawnStart and SpawnFinish place copies of `startPrefab` and `finishPrefab` (when set) as children
// at the start and the end of the vertex path, so that a MultiplePathGenerator that hands in its
// markers sees them on the track.

#include <cstdint>
#include <vector>

#include "tracks/PathGeneratorBase.h"

class AutoPathGenerator : public PathGeneratorBase {
public:
    int32_t amountOfPoints = 5;
    float roadWidth = 3.0f;
    float xRandomness = 0.0f;
    float yRandomness = 0.0f;
    fw::Ref<fw::GameObject> previousStartPrefab;
    fw::Ref<fw::GameObject> previousFinishPrefab;
    bool useStartAndFinish = false;

    template <class T> static void Reflect(fw::TypeBuilder<T>& type) {
        PathGeneratorBase::Reflect(type);
        type.Field("amountOfPoints", &AutoPathGenerator::amountOfPoints)
            .Field("roadWidth", &AutoPathGenerator::roadWidth)
            .Field("xRandomness", &AutoPathGenerator::xRandomness)
            .Field("yRandomness", &AutoPathGenerator::yRandomness)
            .Field("previousStartPrefab", &AutoPathGenerator::previousStartPrefab)
            .Field("previousFinishPrefab", &AutoPathGenerator::previousFinishPrefab)
            .Field("useStartAndFinish", &AutoPathGenerator::useStartAndFinish);
    }

    // The Bezier path and road-mesh components come with the generator.
    void Awake() override;

    void GeneratePath() override;
    void SpawnStart() override;
    void SpawnFinish() override;
    void UpdateStartAndFinish();
    void RemovePreviousStartAndFinish();

private:
    void InitializePath();
    std::vector<glm::vec3> GeneratePoints();
    void AdjustRotations();
};
