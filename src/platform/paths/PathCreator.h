#pragma once
// The Bezier path of a scene object: the designer's (or a generator's) BezierPath and the vertex path
// made from it. The vertex path answers in world space through this object's transform, so moving
// the object moves the path with it.
//
// path() is rebuilt on the first call after `bezierPath` or `maxAngleError` changed (compared by
// value, so a path loaded from a file or copied by Instantiate needs no extra step). Revision() counts
// the rebuilds, for whoever builds on the path (the road mesh) to notice a new one.

#include <cstdint>

#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"
#include "platform/paths/BezierPath.h"
#include "platform/paths/VertexPath.h"

namespace fw {

class PathCreator : public Component {
public:
    BezierPath bezierPath;
    float maxAngleError = 0.3f;  // degrees

    const VertexPath& path() const;
    int64_t Revision() const;

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        type.Field("bezierPath", &PathCreator::bezierPath).Field("maxAngleError", &PathCreator::maxAngleError);
    }

private:
    void Refresh() const;

    mutable VertexPath _path;
    mutable BezierPath _builtFrom;
    mutable float _builtAngleError = -1.0f;
    mutable int64_t _revision = 0;
};

}  // namespace fw
