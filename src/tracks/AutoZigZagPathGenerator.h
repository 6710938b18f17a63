#pragma once
// A road segment that runs forward (+z) and sideways (+x or -x, at random) in turn, every corner
// rounded off by a circular arc (the bevel) of `cornerBewelRadius`, swept over `cornerAngle` degrees
// in `cornerBewelResolution` steps. All geometry is in the object's own space.
//
// With a 90-degree corner angle each arc starts on the incoming leg `cornerBewelRadius` before the
// corner and ends on the outgoing leg as far after it; for the arcs of two corners not to overlap,
// twice the radius should not exceed the leg length (`pathLenght` / (`amountOfPoints` - 1)).

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"

class AutoZigZagPathGenerator : public fw::Behaviour {
public:
    float pathLenght = 100.0f;
    int32_t amountOfPoints = 5;
    float roadWidth = 3.0f;
    float cornerAngle = 90.0f;
    bool useY = false;
    float yRandomness = 0.0f;
    int32_t cornerBewelResolution = 10;
    float cornerBewelRadius = 5.0f;
    fw::Ref<fw::GameObject> startPrefab;
    fw::Ref<fw::GameObject> finishPrefab;
    fw::Ref<fw::GameObject> previousStartPrefab;
    fw::Ref<fw::GameObject> previousFinishPrefab;
    std::vector<glm::vec3> beweledPathPoints;
    bool useStartAndFinish = false;

    template <class T> static void Reflect(fw::TypeBuilder<T>& type) {
        type.Field("pathLenght", &AutoZigZagPathGenerator::pathLenght)
            .Field("amountOfPoints", &AutoZigZagPathGenerator::amountOfPoints)
            .Field("roadWidth", &AutoZigZagPathGenerator::roadWidth)
            .Field("cornerAngle", &AutoZigZagPathGenerator::cornerAngle)
            .Field("useY", &AutoZigZagPathGenerator::useY)
            .Field("yRandomness", &AutoZigZagPathGenerator::yRandomness)
            .Field("cornerBewelResolution", &AutoZigZagPathGenerator::cornerBewelResolution)
            .Field("cornerBewelRadius", &AutoZigZagPathGenerator::cornerBewelRadius)
            .Field("startPrefab", &AutoZigZagPathGenerator::startPrefab)
            .Field("finishPrefab", &AutoZigZagPathGenerator::finishPrefab)
            .Field("previousStartPrefab", &AutoZigZagPathGenerator::previousStartPrefab)
            .Field("previousFinishPrefab", &AutoZigZagPathGenerator::previousFinishPrefab)
            .Field("beweledPathPoints", &AutoZigZagPathGenerator::beweledPathPoints)
            .Field("useStartAndFinish", &AutoZigZagPathGenerator::useStartAndFinish);
    }

    // The Bezier path and road-mesh components come with the generator.
    void Awake() override;

    void GeneratePath();
    void UpdateStartAndFinish();
    void RemovePreviousStartAndFinish();

    // The steps, public for the tests that check the corners.
    std::vector<glm::vec3> GeneratePoints();
    std::vector<glm::vec3> PathPointsWithBewel(const std::vector<glm::vec3>& generatedPoints);
    std::vector<glm::vec3> GenerateBewelPoints(const glm::vec3& prevCorner, const glm::vec3& corner,
                                               const glm::vec3& nextCorner) const;

private:
    void InitializePath();
    void AdjustRotations();
};
