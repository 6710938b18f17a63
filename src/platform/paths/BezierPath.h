#pragma once
// A smooth open path in 3D through a list of anchor points: one cubic Bezier segment between each two
// neighbours, its control points placed automatically so that the path passes every anchor without a
// kink. A plain record: a PathCreator holds one as a designer field, so paths live in scene files.
//
// Control points: at an inner anchor the tangent bisects the directions to its two neighbours, and each
// control lies `autoControlLength` times the distance to that neighbour away from the anchor (0.3 gives
// round curves; near 0 the path hugs the straight lines between anchors). At the two ends the control
// lies halfway between the end anchor and its neighbour's control, so the path leaves straight at them.
//
// `globalNormalsAngle` turns the path's normals about its direction (degrees); VertexPath.h says
// where the normals start.

#include <vector>

#include <glm/glm.hpp>

#include "platform/object/TypeRegistry.h"

namespace fw {

class BezierPath {
public:
    std::vector<glm::vec3> anchorPoints;
    float autoControlLength = 0.3f;
    float globalNormalsAngle = 0.0f;

    BezierPath() = default;
    explicit BezierPath(std::vector<glm::vec3> points);

    // One fewer than the anchors (none for fewer than two).
    int32_t NumSegments() const;
    // The four points of segment i: anchor, control, control, anchor.
    struct Segment {
        glm::vec3 p0, p1, p2, p3;
        glm::vec3 Point(float t) const;
        glm::vec3 Derivative(float t) const;
    };
    Segment GetSegment(int32_t index) const;

    bool operator==(const BezierPath&) const = default;

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        type.Field("anchorPoints", &BezierPath::anchorPoints)
            .Field("autoControlLength", &BezierPath::autoControlLength)
            .Field("globalNormalsAngle", &BezierPath::globalNormalsAngle);
    }

private:
    // The controls around anchor i: before it (towards i - 1) and after it (towards i + 1).
    void AutoControls(int32_t anchor, glm::vec3& before, glm::vec3& after) const;
};

}  // namespace fw
