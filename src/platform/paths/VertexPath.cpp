/*
 * Flattens Bezier segments into vertices and answers queries by distance along them. The
 * constructor halves each segment until its edges follow the curve closely enough, and AddPoint()
 * collects the results in parallel lists of points, tangents and distances. Normals come next,
 * since they need all points and tangents, and then the boxes for the closest-point search.
 * Queries by distance find an edge by binary search and blend its two ends in local space; the
 * world versions apply the transform afterwards, while the closest-point search first brings its
 * point into local space.
 */
#include "platform/paths/VertexPath.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/math/Math.h"
#include "platform/object/Transform.h"

namespace fw {
namespace {

// Halving a piece of curve stops here whatever the angle: 2^16 edges per segment is far finer than
// any road needs, and a degenerate curve (a cusp) must not split forever.
constexpr int32_t MaxSplitDepth = 16;
// Below this angle error the edge count explodes for no visible gain.
constexpr float MinAngleError = 0.01f;
// Points closer than this are one vertex.
constexpr float SamePoint = 1e-5f;
// Edges per box of the closest-distance search.
constexpr size_t EdgesPerRun = 16;

// The curve's direction at t; where the derivative vanishes (a control on its anchor) the direction of
// the curve just around t.
glm::vec3 TangentAt(const BezierPath::Segment& s, float t) {
    const glm::vec3 d = s.Derivative(t);
    if (glm::dot(d, d) > 1e-12f) return glm::normalize(d);
    // The window is cut off at the segment's ends, so at t = 0 this is the direction from the
    // start to the point at 0.001.
    const float a = std::max(t - 1e-3f, 0.0f);
    const float b = std::min(t + 1e-3f, 1.0f);
    return SafeNormalize(s.Point(b) - s.Point(a));
}

float AngleBetween(const glm::vec3& a, const glm::vec3& b) {
    // Rounding can bring the dot product of two unit vectors just past 1, where acos gives NaN. A
    // NaN compares false with the allowed error, so the piece would pass as smooth.
    return std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)) * Rad2Deg;
}

// The point of [a, b] nearest to p, as the share of the way from a.
float ProjectOnEdge(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    if (lengthSquared <= 0.0f) return 0.0f;
    return std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f);
}

float DistanceSquaredToBox(const glm::vec3& p, const glm::vec3& min, const glm::vec3& max) {
    // On each axis at most one of the two differences is positive: for a box from 0 to 2 and p at
    // 5 they are -5 and 3, so p is 3 outside. Inside the box all axes give 0.
    const glm::vec3 outside = glm::max(glm::max(min - p, p - max), glm::vec3(0.0f));
    return glm::dot(outside, outside);
}

}  // namespace

VertexPath::VertexPath(const BezierPath& bezierPath, float maxAngleError, const Transform* transform)
    : _transform(transform) {
    const int32_t segments = bezierPath.NumSegments();
    if (segments == 0) {
        // A lone anchor still makes a path of one vertex and length 0, facing +z for want of a
        // curve.
        if (!bezierPath.anchorPoints.empty()) AddPoint(bezierPath.anchorPoints.front(), {0.0f, 0.0f, 1.0f});
        ComputeNormals(bezierPath.globalNormalsAngle);
        return;
    }
    const float halfError = 0.5f * std::max(maxAngleError, MinAngleError);
    for (int32_t i = 0; i < segments; ++i) {
        const BezierPath::Segment s = bezierPath.GetSegment(i);
        const glm::vec3 d0 = TangentAt(s, 0.0f);
        // AddSplit() adds only the end of a piece, so the very first point has to be put in here.
        // Later segments start at the vertex the previous one ended with.
        if (i == 0) AddPoint(s.p0, d0);
        AddSplit(s, halfError, {0.0f, s.p0, d0}, {1.0f, s.p3, TangentAt(s, 1.0f)}, 0);
    }
    ComputeNormals(bezierPath.globalNormalsAngle);
    ComputeBounds();
}

void VertexPath::AddSplit(const BezierPath::Segment& segment, float halfError, const CurvePoint& from,
                          const CurvePoint& to, int32_t depth) {
    const glm::vec3 chord = to.point - from.point;
    const float length = glm::length(chord);
    // The length is tested first because the chord is divided by it.
    const bool rough = length > SamePoint && (AngleBetween(from.direction, chord / length) > halfError ||
                                              AngleBetween(to.direction, chord / length) > halfError);
    // A circular bend of 90 degrees leaves its chord by 45 at both ends. With halfError 15 it is
    // halved twice, to 22.5 and then 11.25, and becomes four edges. The first half is finished
    // before the second, which keeps the vertices in order along the curve.
    if (rough && depth < MaxSplitDepth) {
        const float t = 0.5f * (from.t + to.t);
        const CurvePoint middle{t, segment.Point(t), TangentAt(segment, t)};
        AddSplit(segment, halfError, from, middle, depth + 1);
        AddSplit(segment, halfError, middle, to, depth + 1);
        return;
    }
    AddPoint(to.point, to.direction);
}

void VertexPath::AddPoint(const glm::vec3& point, const glm::vec3& tangent) {
    // Merging also guarantees that neighbouring vertices are apart, which ComputeNormals() relies
    // on when it divides by the squared edge length.
    if (!_points.empty() && glm::distance(_points.back(), point) <= SamePoint) {
        _tangents.back() = tangent;  // the later segment's direction leads on
        return;
    }
    const float along = _points.empty() ? 0.0f : _distances.back() + glm::distance(_points.back(), point);
    _points.push_back(point);
    _tangents.push_back(tangent);
    _distances.push_back(along);
}

void VertexPath::ComputeNormals(float globalNormalsAngle) {
    _normals.resize(_points.size());
    if (_points.empty()) return;
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    // For a path setting out along +z this gives +x.
    glm::vec3 normal = SafeNormalize(glm::cross(up, _tangents[0]));
    // A path that starts straight up or down has no right: take world x.
    if (normal == glm::vec3(0.0f)) normal = glm::vec3(1.0f, 0.0f, 0.0f);
    _normals[0] = normal;
    // Double reflection: reflect the frame in the plane between two vertices, then in the plane that
    // carries the reflected tangent onto the next tangent. The normal then turns only as the path does.
    for (size_t i = 0; i + 1 < _points.size(); ++i) {
        const glm::vec3 v1 = _points[i + 1] - _points[i];
        const float c1 = glm::dot(v1, v1);
        const glm::vec3 rL = _normals[i] - (2.0f / c1) * glm::dot(v1, _normals[i]) * v1;
        const glm::vec3 tL = _tangents[i] - (2.0f / c1) * glm::dot(v1, _tangents[i]) * v1;
        const glm::vec3 v2 = _tangents[i + 1] - tL;
        const float c2 = glm::dot(v2, v2);
        glm::vec3 next = c2 > 1e-12f ? rL - (2.0f / c2) * glm::dot(v2, rL) * v2 : rL;
        // Keep it square to the tangent against rounding.
        next = SafeNormalize(next - glm::dot(next, _tangents[i + 1]) * _tangents[i + 1]);
        // If nothing is left after squaring, the previous normal carries on, so a zero normal is
        // not passed down the path.
        _normals[i + 1] = next == glm::vec3(0.0f) ? _normals[i] : next;
    }
    // The turn comes after the whole chain is done. Applied inside the loop it would be carried
    // into the next normal and add up from vertex to vertex.
    if (globalNormalsAngle != 0.0f)
        for (size_t i = 0; i < _points.size(); ++i)
            _normals[i] = AngleAxis(globalNormalsAngle, _tangents[i]) * _normals[i];
}

void VertexPath::ComputeBounds() {
    // Neighbouring runs share a vertex, so no edge falls between two boxes: 40 points have 39
    // edges, boxed as vertices 0 to 16, 16 to 32 and 32 to 39.
    for (size_t first = 0; first + 1 < _points.size(); first += EdgesPerRun) {
        const size_t last = std::min(first + EdgesPerRun, _points.size() - 1);
        EdgeRun run{_points[first], _points[first]};
        for (size_t i = first + 1; i <= last; ++i) {
            run.min = glm::min(run.min, _points[i]);
            run.max = glm::max(run.max, _points[i]);
        }
        _runs.push_back(run);
    }
}

int32_t VertexPath::EdgeAt(float distance, float& t) const {
    t = 0.0f;
    if (_points.size() < 2) return 0;
    distance = std::clamp(distance, 0.0f, Length());
    // The first and last vertices are left out of the search, so the result is a valid edge even
    // at the ends. With distances 0, 2, 5 a query for 3 gives edge 1 and t = 1/3, and one for 5
    // gives edge 1 and t = 1.
    const auto after = std::upper_bound(_distances.begin() + 1, _distances.end() - 1, distance);
    const int32_t edge = int32_t(after - _distances.begin()) - 1;
    const float start = _distances[size_t(edge)];
    const float span = _distances[size_t(edge) + 1] - start;
    t = span > 0.0f ? std::clamp((distance - start) / span, 0.0f, 1.0f) : 0.0f;
    return edge;
}

glm::vec3 VertexPath::Interpolate(const std::vector<glm::vec3>& values, float distance, const glm::vec3& none) const {
    if (values.empty()) return none;
    // A single vertex has no edge to blend along, so its value holds at every distance.
    if (values.size() < 2) return values[0];
    float t = 0.0f;
    const size_t i = size_t(EdgeAt(distance, t));
    return glm::mix(values[i], values[i + 1], t);
}

glm::vec3 VertexPath::LocalPointAtDistance(float distance) const {
    return Interpolate(_points, distance, glm::vec3(0.0f));
}

glm::vec3 VertexPath::LocalDirectionAtDistance(float distance) const {
    // Blending two unit vectors shortens them: halfway between two at right angles the length is
    // about 0.71.
    return SafeNormalize(Interpolate(_tangents, distance, {0.0f, 0.0f, 1.0f}));
}

glm::vec3 VertexPath::LocalNormalAtDistance(float distance) const {
    return SafeNormalize(Interpolate(_normals, distance, {0.0f, 1.0f, 0.0f}));
}

glm::quat VertexPath::WorldRotation() const {
    const Transform* t = _transform.Get();
    return t ? t->rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

glm::vec3 VertexPath::GetPointAtDistance(float distance) const {
    const glm::vec3 local = LocalPointAtDistance(distance);
    const Transform* t = _transform.Get();
    return t ? t->TransformPoint(local) : local;
}

glm::vec3 VertexPath::GetDirectionAtDistance(float distance) const {
    // Only the rotation is applied, so a direction keeps its unit length whatever the object's
    // scale.
    return WorldRotation() * LocalDirectionAtDistance(distance);
}

glm::vec3 VertexPath::GetNormalAtDistance(float distance) const {
    return WorldRotation() * LocalNormalAtDistance(distance);
}

glm::quat VertexPath::GetRotationAtDistance(float distance) const {
    return glm::normalize(WorldRotation() *
                          LookRotation(LocalDirectionAtDistance(distance), LocalNormalAtDistance(distance)));
}

float VertexPath::GetClosestDistanceAlongPath(const glm::vec3& worldPoint) const {
    if (_points.size() < 2) return 0.0f;
    const Transform* t = _transform.Get();
    const glm::vec3 p = t ? t->InverseTransformPoint(worldPoint) : worldPoint;
    float best = std::numeric_limits<float>::max();
    float bestDistance = 0.0f;
    for (size_t run = 0; run < _runs.size(); ++run) {
        // No edge can be nearer than the box around it, so a box at least as far away as the best
        // edge so far cannot improve on it.
        if (DistanceSquaredToBox(p, _runs[run].min, _runs[run].max) >= best) continue;
        const size_t first = run * EdgesPerRun;
        const size_t last = std::min(first + EdgesPerRun, _points.size() - 1);
        for (size_t i = first; i < last; ++i) {
            const float share = ProjectOnEdge(p, _points[i], _points[i + 1]);
            const glm::vec3 onEdge = glm::mix(_points[i], _points[i + 1], share);
            const float d = glm::dot(p - onEdge, p - onEdge);
            // The strict comparison lets the earlier edge win a tie, so a point equally near two
            // stretches gets the smaller distance.
            if (d < best) {
                best = d;
                bestDistance = glm::mix(_distances[i], _distances[i + 1], share);
            }
        }
    }
    return bestDistance;
}

}  // namespace fw
