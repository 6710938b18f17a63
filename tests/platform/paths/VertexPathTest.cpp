#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/math/Math.h"
#include "platform/paths/BezierPath.h"
#include "platform/paths/VertexPath.h"

namespace {

constexpr float Radius = 10.0f;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A half circle about the origin in the ground plane, an anchor every 15 degrees, from (R, 0, 0)
// anticlockwise seen from above to (-R, 0, 0).
fw::BezierPath HalfCircle() {
    std::vector<glm::vec3> points;
    for (int degrees = 0; degrees <= 180; degrees += 15) {
        const float a = float(degrees) * fw::Deg2Rad;
        points.emplace_back(Radius * std::cos(a), 0.0f, Radius * std::sin(a));
    }
    return fw::BezierPath(points);
}

float TurnAt(const std::vector<glm::vec3>& points, size_t i) {
    return fw::Angle(points[i] - points[i - 1], points[i + 1] - points[i]);
}

}  // namespace

TEST(VertexPath, StraightLineIsExactAndClampedAtBothEnds) {
    fw::BezierPath line({{0, 0, 0}, {0, 0, 4}, {0, 0, 10}});
    line.globalNormalsAngle = 90.0f;
    const fw::VertexPath path(line, 0.3f);
    EXPECT_FLOAT_EQ(path.Length(), 10.0f);
    EXPECT_EQ(path.NumPoints(), 3);  // straight edges need no refining
    ExpectNear(path.GetPointAtDistance(3.0f), {0, 0, 3}, 1e-5f);
    ExpectNear(path.GetPointAtDistance(-5.0f), {0, 0, 0}, 1e-6f);
    ExpectNear(path.GetPointAtDistance(50.0f), {0, 0, 10}, 1e-6f);
    ExpectNear(path.GetNormalAtDistance(7.0f), {0, 1, 0}, 1e-5f);
    EXPECT_LT(fw::Angle(path.GetRotationAtDistance(7.0f), glm::quat(1, 0, 0, 0)), 0.01f);
    EXPECT_LT(fw::Angle(path.GetRotationAtDistance(99.0f), glm::quat(1, 0, 0, 0)), 0.01f);

    struct Case {
        glm::vec3 point;
        float distance;
    };
    for (const Case& c : {Case{{2, 1, 4}, 4.0f}, Case{{-3, 0, 9.5f}, 9.5f}, Case{{0, 0, -3}, 0.0f},
                          Case{{1, 5, 20}, 10.0f}})
        EXPECT_NEAR(path.GetClosestDistanceAlongPath(c.point), c.distance, 1e-4f) << c.point.x << " " << c.point.z;
}

TEST(VertexPath, HalfCircleFollowsItsCircle) {
    const fw::VertexPath path(HalfCircle(), 0.3f);
    EXPECT_NEAR(path.Length(), fw::Pi * Radius, 0.01f * fw::Pi * Radius);
    // Within half a percent of the radius: the auto controls of 15-degree arcs are close to a circle's.
    for (const glm::vec3& p : path.LocalPoints()) EXPECT_NEAR(glm::length(p), Radius, 0.05f);
    // Between the ends (which head for their neighbour's control) the direction runs along the circle,
    // square to the radius, always the same way round.
    for (const float d : {3.0f, 5.0f, 12.0f, 20.0f, 28.0f}) {
        const glm::vec3 p = path.GetPointAtDistance(d);
        const glm::vec3 forward = path.GetDirectionAtDistance(d);
        EXPECT_NEAR(glm::dot(glm::normalize(p), forward), 0.0f, 0.02f) << d;
        EXPECT_LT(glm::cross(p, forward).y, 0.0f) << d;
        ExpectNear(path.GetRotationAtDistance(d) * glm::vec3(0, 0, 1), forward, 1e-4f);
    }
    // Points off the path, inside and outside the circle, find the arc length to their angle.
    for (const float degrees : {30.0f, 45.0f, 100.0f, 150.0f})
        for (const float r : {4.0f, 25.0f}) {
            const float a = degrees * fw::Deg2Rad;
            const glm::vec3 off(r * std::cos(a), 3.0f, r * std::sin(a));
            EXPECT_NEAR(path.GetClosestDistanceAlongPath(off), path.Length() * degrees / 180.0f, 0.1f) << degrees;
        }
}

TEST(VertexPath, NoTwoEdgesTurnByMoreThanTheAngleError) {
    // A wandering path in 3D, with a tight bend.
    const fw::BezierPath wander({{0, 0, 0}, {3, 1, 10}, {-4, -2, 18}, {6, 0, 20}, {0, 5, 30}});
    int32_t coarser = 0;
    for (const float maxError : {45.0f, 10.0f, 2.0f, 0.3f}) {
        const fw::VertexPath path(wander, maxError);
        const std::vector<glm::vec3>& points = path.LocalPoints();
        float worst = 0.0f;
        for (size_t i = 1; i + 1 < points.size(); ++i) worst = std::max(worst, TurnAt(points, i));
        EXPECT_LE(worst, maxError + 1e-3f) << maxError;
        EXPECT_GT(path.NumPoints(), coarser) << "a finer error takes more points";
        coarser = path.NumPoints();
        ExpectNear(points.front(), {0, 0, 0}, 1e-6f);
        ExpectNear(points.back(), {0, 5, 30}, 1e-6f);
    }
}

TEST(VertexPath, NormalsAngleTurnsTheNormalsAboutTheDirection) {
    fw::BezierPath path = HalfCircle();
    path.globalNormalsAngle = 0.0f;
    const fw::VertexPath flat(path, 1.0f);
    path.globalNormalsAngle = 90.0f;
    const fw::VertexPath upright(path, 1.0f);
    for (const float d : {0.0f, 10.0f, 25.0f}) {
        // Unturned, the normal lies in the ground plane, square to the path; turned by 90 it points up.
        EXPECT_NEAR(flat.GetNormalAtDistance(d).y, 0.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(flat.GetNormalAtDistance(d), flat.GetDirectionAtDistance(d)), 0.0f, 1e-4f);
        ExpectNear(upright.GetNormalAtDistance(d), {0, 1, 0}, 1e-4f);
    }
}

TEST(VertexPath, DegeneratePathsAnswerWithoutFailing) {
    const fw::VertexPath empty(fw::BezierPath{}, 0.3f);
    EXPECT_EQ(empty.NumPoints(), 0);
    EXPECT_EQ(empty.Length(), 0.0f);
    EXPECT_EQ(empty.GetClosestDistanceAlongPath({1, 2, 3}), 0.0f);
    const fw::VertexPath single(fw::BezierPath({{1, 2, 3}}), 0.3f);
    ExpectNear(single.GetPointAtDistance(5.0f), {1, 2, 3}, 0.0f);
    const fw::VertexPath repeated(fw::BezierPath({{0, 0, 0}, {0, 0, 0}, {0, 0, 6}}), 0.3f);
    EXPECT_NEAR(repeated.Length(), 6.0f, 1e-4f);
    ExpectNear(repeated.GetPointAtDistance(6.0f), {0, 0, 6}, 1e-5f);
}
