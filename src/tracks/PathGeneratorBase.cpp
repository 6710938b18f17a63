/*
 * Answers start and end queries by reading the vertex path anew at each call, so the results
 * follow the latest generation.
 */
#include "tracks/PathGeneratorBase.h"

#include "tracks/RequireComponent.h"

glm::vec3 PathGeneratorBase::GetStartPoint() { return VertexPath().GetPointAtDistance(0.0f); }

glm::quat PathGeneratorBase::GetStartRotation() { return VertexPath().GetRotationAtDistance(0.0f); }

glm::vec3 PathGeneratorBase::GetEndPoint() { return VertexPath().GetPointAtDistance(pathLenght); }

glm::quat PathGeneratorBase::GetEndRotation() { return VertexPath().GetRotationAtDistance(pathLenght); }

const fw::VertexPath& PathGeneratorBase::VertexPath() {
    // An unset or destroyed component falls through to a lookup on this object, without storing
    // what it finds.
    if (fw::PathCreator* path = pathComponent.Get()) return path->path();
    return RequireComponent<fw::PathCreator>(gameObject()).path();
}
