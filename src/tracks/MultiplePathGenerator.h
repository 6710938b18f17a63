#pragma once
// A track of several generated road segments with a designer-made middle piece between each two:
// segment 0, middle piece, segment 1, ..., segment n - 1. Each segment is a child object named
// "Path Holder k" carrying an AutoPathGenerator (or, with useZigZagPath, an AutoZigZagPathGenerator);
// the first gets the start marker and the last the finish marker. GenerateMultiPath removes the
// previous track at once before building the new one.
//
// A segment's end is taken at `pathLenght` along it (PathGeneratorBase::GetEndPoint). A zig-zag
// segment has no PathGeneratorBase; it is chained at the end of its vertex path, and its markers stay
// its own business (its useStartAndFinish).
//
// Designer limits, reported once per generation when broken: at least 2 segments, and a non-empty
// `middleParts` whose templates carry MiddlePartAnchors.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"

class MultiplePathGenerator : public fw::Behaviour {
public:
    int32_t amountOfPathsToGenerate = 3;
    std::vector<fw::Ref<fw::GameObject>> middleParts;
    bool useZigZagPath = false;
    std::vector<fw::Ref<fw::GameObject>> pathHolders;
    std::vector<fw::Ref<fw::GameObject>> arrangedPathPieces;
    fw::Ref<fw::GameObject> startPreFab;
    fw::Ref<fw::GameObject> finishPreFab;

    template <class T> static void Reflect(fw::TypeBuilder<T>& type) {
        type.Field("amountOfPathsToGenerate", &MultiplePathGenerator::amountOfPathsToGenerate)
            .Field("middleParts", &MultiplePathGenerator::middleParts)
            .Field("useZigZagPath", &MultiplePathGenerator::useZigZagPath)
            .Field("pathHolders", &MultiplePathGenerator::pathHolders)
            .Field("arrangedPathPieces", &MultiplePathGenerator::arrangedPathPieces)
            .Field("startPreFab", &MultiplePathGenerator::startPreFab)
            .Field("finishPreFab", &MultiplePathGenerator::finishPreFab);
    }

    void GenerateMultiPath();

private:
    void ClearPath();
    void ArrangePath();
    void GenerateCurvedPaths();
    fw::GameObject* GetRandomMiddlePart();
    fw::GameObject* SpawnedMiddlePart(const glm::vec3& position, const glm::quat& rotation);

    // Where a holder's segment ends, whichever generator it carries.
    static void EndOf(fw::GameObject& holder, glm::vec3& position, glm::quat& rotation);
    // Puts the holder at the end anchor of the last arranged piece.
    void AttachToLastPiece(fw::GameObject& holder);
    bool CheckDesign() const;
};
