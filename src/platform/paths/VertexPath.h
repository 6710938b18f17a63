#pragma once
// A Bezier path turned into a polyline that is fine enough for its use: each edge leaves the curve's
// direction at either of its ends by at most half of `maxAngleError`, so two edges in a row turn by at
// most `maxAngleError` degrees. Straight stretches cost one edge, tight bends many.
//
// Every vertex carries the curve's point, its direction (tangent) and a normal. The normals start
// pointing to the right of the path (cross(world up, first direction)), follow the curve without
// twisting (rotation-minimising frames) and are then turned by the path's `globalNormalsAngle` about the
// direction: at 90 degrees the normal of a path lying in the ground plane points up.
//
// The points are kept in the path's own space. A path made by a PathCreator answers in world space,
// through its object's transform as it stands when asked; one made directly answers in its own space.
// Distances along it are measured in its own space. A distance outside [0, Length()] is clamped to the
// nearest end, so the path's end holds whoever asks beyond it.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/object/Object.h"
#include "platform/paths/BezierPath.h"

namespace fw {

class Transform;

class VertexPath {
public:
    VertexPath() = default;
    VertexPath(const BezierPath& bezierPath, float maxAngleError, const Transform* transform = nullptr);

    int32_t NumPoints() const { return int32_t(_points.size()); }
    float Length() const { return _distances.empty() ? 0.0f : _distances.back(); }

    // at a distance along the path (clamped to its ends), in world space
    glm::vec3 GetPointAtDistance(float distance) const;
    glm::vec3 GetDirectionAtDistance(float distance) const;
    glm::vec3 GetNormalAtDistance(float distance) const;
    // Looks along the direction with the normal as up.
    glm::quat GetRotationAtDistance(float distance) const;
    // The distance along the path of its point nearest to `worldPoint`.
    float GetClosestDistanceAlongPath(const glm::vec3& worldPoint) const;

    // the vertices, in the path's own space
    const std::vector<glm::vec3>& LocalPoints() const { return _points; }
    const std::vector<glm::vec3>& LocalTangents() const { return _tangents; }
    const std::vector<glm::vec3>& LocalNormals() const { return _normals; }
    // Distance along the path at each vertex: 0 first, Length() last.
    const std::vector<float>& Distances() const { return _distances; }

    // The same queries in the path's own space (the mesh builders use them).
    glm::vec3 LocalPointAtDistance(float distance) const;
    glm::vec3 LocalDirectionAtDistance(float distance) const;
    glm::vec3 LocalNormalAtDistance(float distance) const;

private:
    // The edge holding `distance` (clamped) and the share of it already behind.
    int32_t EdgeAt(float distance, float& t) const;
    // One of the per-vertex lists at a distance, `none` for an empty path.
    glm::vec3 Interpolate(const std::vector<glm::vec3>& values, float distance, const glm::vec3& none) const;
    // The rotation of the path's space in the world.
    glm::quat WorldRotation() const;
    struct CurvePoint {
        float t;
        glm::vec3 point;
        glm::vec3 direction;
    };
    // Adds the end of the piece from `from` to `to` of one segment, after the ends of its halves when
    // one edge would leave the curve's direction by more than `halfError` degrees.
    void AddSplit(const BezierPath::Segment& segment, float halfError, const CurvePoint& from, const CurvePoint& to,
                  int32_t depth);
    void AddPoint(const glm::vec3& point, const glm::vec3& tangent);
    void ComputeNormals(float globalNormalsAngle);
    void ComputeBounds();

    std::vector<glm::vec3> _points;
    std::vector<glm::vec3> _tangents;
    std::vector<glm::vec3> _normals;
    std::vector<float> _distances;
    // Boxes around runs of edges, so that a closest-distance query skips the runs that are far away.
    struct EdgeRun {
        glm::vec3 min;
        glm::vec3 max;
    };
    std::vector<EdgeRun> _runs;
    Ref<const Transform> _transform;
};

}  // namespace fw
