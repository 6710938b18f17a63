#pragma once
// The common base of the road generators that can say where their segment starts and ends: the
// segment is the vertex path of the Bezier path component on the same object. The four getters
// clamp their distances to the path's ends.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"
#include "platform/paths/PathCreator.h"

class PathGeneratorBase : public fw::Behaviour {
public:
    float pathLenght = 100.0f;
    fw::Ref<fw::GameObject> startPrefab;
    fw::Ref<fw::GameObject> finishPrefab;
    fw::Ref<fw::PathCreator> pathComponent;

    virtual void GeneratePath() = 0;
    // Extension points for placing the start and finish markers; nothing here.
    virtual void SpawnStart() {}
    virtual void SpawnFinish() {}
    virtual glm::vec3 GetStartPoint();
    virtual glm::quat GetStartRotation();
    virtual glm::vec3 GetEndPoint();
    virtual glm::quat GetEndRotation();

    template <class T> static void Reflect(fw::TypeBuilder<T>& type) {
        type.Field("pathLenght", &PathGeneratorBase::pathLenght)
            .Field("startPrefab", &PathGeneratorBase::startPrefab)
            .Field("finishPrefab", &PathGeneratorBase::finishPrefab)
            .Field("pathComponent", &PathGeneratorBase::pathComponent);
    }

protected:
    // `pathComponent`, or until a generation has set it the path component of this object.
    const fw::VertexPath& VertexPath();
};
