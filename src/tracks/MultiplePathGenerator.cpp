/*
 * Rebuilds a whole track in one call: the old pieces are destroyed, the design is checked, all
 * segments are generated unplaced, and then they are chained from front to back. The chain passes
 * a position and rotation from each segment's end to a new middle piece, whose end anchor in turn
 * places the next segment. `arrangedPathPieces` records the pieces in track order and serves both
 * for attaching the next one and for the later cleanup.
 */
#include "tracks/MultiplePathGenerator.h"

#include <string>

#include "platform/log/Log.h"
#include "platform/object/Scene.h"
#include "platform/time/Random.h"
#include "tracks/AutoPathGenerator.h"
#include "tracks/AutoZigZagPathGenerator.h"
#include "tracks/MiddlePartAnchors.h"

FW_REGISTER_COMPONENT(MultiplePathGenerator)

void MultiplePathGenerator::GenerateMultiPath() {
    // Clearing comes before the check, so a broken design leaves no track instead of the old one.
    ClearPath();
    if (!CheckDesign()) return;
    ArrangePath();
}

void MultiplePathGenerator::ClearPath() {
    if (arrangedPathPieces.empty()) return;
    // The list holds segments and middle pieces alike, so this loop destroys the holders too and
    // `pathHolders` just needs emptying. Markers spawned as children go with their segment.
    for (const fw::Ref<fw::GameObject>& piece : arrangedPathPieces)
        if (piece) fw::DestroyImmediate(piece.Get());
    pathHolders.clear();
    arrangedPathPieces.clear();
}

void MultiplePathGenerator::GenerateCurvedPaths() {
    for (int32_t k = 0; k < amountOfPathsToGenerate; ++k) {
        fw::GameObject& holder = gameObject().scene()->CreateObject("Path Holder " + std::to_string(k));
        holder.transform().SetParent(&transform(), true);
        // No field is set between adding the generator and running it, so segments are built with
        // the class defaults.
        if (useZigZagPath)
            holder.AddComponent<AutoZigZagPathGenerator>().GeneratePath();
        else
            holder.AddComponent<AutoPathGenerator>().GeneratePath();
        pathHolders.push_back(&holder);
    }
}

void MultiplePathGenerator::ArrangePath() {
    GenerateCurvedPaths();
    // A holder destroyed since an earlier generation is no part of the track.
    std::erase_if(pathHolders, [](const fw::Ref<fw::GameObject>& holder) { return !holder; });
    const size_t n = pathHolders.size();
    glm::vec3 end(0.0f);
    glm::quat endRotation(1.0f, 0.0f, 0.0f, 0.0f);

    fw::GameObject& first = *pathHolders.front();
    first.transform().SetPosition(transform().position());
    // The generator has already run with `useStartAndFinish` off, so its marker is spawned here by
    // hand, after the prefab is set and the segment is in place.
    if (auto* generator = first.GetComponent<PathGeneratorBase>()) {
        generator->startPrefab = startPreFab;
        generator->SpawnStart();
    }
    arrangedPathPieces.push_back(&first);
    // The segment's end is read after it has been placed, because the middle piece is put straight
    // at that position.
    EndOf(first, end, endRotation);
    arrangedPathPieces.push_back(SpawnedMiddlePart(end, endRotation));

    // Inner segments only: 3 segments pass through here once and give 5 pieces in all, while 2
    // segments skip the loop and give 3.
    for (size_t k = 1; k + 1 < n; ++k) {
        fw::GameObject& holder = *pathHolders[k];
        AttachToLastPiece(holder);
        arrangedPathPieces.push_back(&holder);
        EndOf(holder, end, endRotation);
        arrangedPathPieces.push_back(SpawnedMiddlePart(end, endRotation));
    }

    fw::GameObject& last = *pathHolders.back();
    AttachToLastPiece(last);
    if (auto* generator = last.GetComponent<PathGeneratorBase>()) {
        generator->finishPrefab = finishPreFab;
        generator->SpawnFinish();
    }
    arrangedPathPieces.push_back(&last);
}

fw::GameObject* MultiplePathGenerator::GetRandomMiddlePart() {
    // The upper bound is left out, so indices run from 0 to size - 1. The list must not be empty,
    // which CheckDesign ensures; the same template may be picked more than once.
    return middleParts[size_t(fw::Random::Range(0, int32_t(middleParts.size())))].Get();
}

fw::GameObject* MultiplePathGenerator::SpawnedMiddlePart(const glm::vec3& position, const glm::quat& rotation) {
    return &fw::Instantiate(*GetRandomMiddlePart(), position, rotation, &transform());
}

void MultiplePathGenerator::EndOf(fw::GameObject& holder, glm::vec3& position, glm::quat& rotation) {
    if (auto* generator = holder.GetComponent<PathGeneratorBase>()) {
        position = generator->GetEndPoint();
        rotation = generator->GetEndRotation();
        return;
    }
    // The zig-zag case: its rounded corners make the path differ from `pathLenght`, so the
    // measured length is used.
    const fw::VertexPath& path = holder.GetComponent<fw::PathCreator>()->path();
    position = path.GetPointAtDistance(path.Length());
    rotation = path.GetRotationAtDistance(path.Length());
}

void MultiplePathGenerator::AttachToLastPiece(fw::GameObject& holder) {
    // Relies on the last arranged piece being a middle piece, which holds because one is pushed
    // after each segment but the last. CheckDesign has made sure that the templates carry the
    // anchors, hence no null test.
    const auto* anchors = arrangedPathPieces.back()->GetComponent<MiddlePartAnchors>();
    holder.transform().SetPositionAndRotation(anchors->EndAnchor(), anchors->EndAnchorRotation());
}

bool MultiplePathGenerator::CheckDesign() const {
    const std::string& name = gameObject().name;
    if (!gameObject().scene()) {
        fw::Log::Error("MultiplePathGenerator on '{}': a track is built in a scene, not in a template", name);
        return false;
    }
    if (amountOfPathsToGenerate < 2) {
        fw::Log::Error("MultiplePathGenerator on '{}': amountOfPathsToGenerate is {}, but a track needs at least 2",
                       name, amountOfPathsToGenerate);
        return false;
    }
    if (middleParts.empty()) {
        fw::Log::Error("MultiplePathGenerator on '{}': 'middleParts' is empty, so no track can be built", name);
        return false;
    }
    // All templates are tested, not just those picked, since the random choice could otherwise
    // hide a bad one in some runs.
    for (size_t i = 0; i < middleParts.size(); ++i)
        if (!middleParts[i] || !middleParts[i]->GetComponent<MiddlePartAnchors>()) {
            fw::Log::Error("MultiplePathGenerator on '{}': middleParts[{}] is not a template with MiddlePartAnchors",
                           name, i);
            return false;
        }
    return true;
}
