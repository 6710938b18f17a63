/*
 * Checks paths and road strips as components of scene objects. The tests edit the public
 * bezierPath of a PathCreator or call the setters of a RoadMeshCreator, then read the outcome from
 * path(), from mesh() or from the vertices of the MeshCollider. Road() adds neither that collider
 * nor a MeshRenderer, so both have to come with the road component. Collider vertices lie in left
 * and right pairs along the path, which is why the loops over them go in steps of two.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/math/Math.h"
#include "platform/object/GameObject.h"
#include "platform/paths/PathCreator.h"
#include "platform/paths/RoadMeshCreator.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "support/EngineFixture.h"

namespace {

class PathObjects : public EngineFixture {
protected:
    // The path gets its points before the road component is added, so the road finds a complete
    // path from the start. With an angle of 90 the normals of a level path point up.
    fw::GameObject& Road(std::vector<glm::vec3> points) {
        fw::GameObject& object = scene().CreateObject("Road");
        auto& creator = object.AddComponent<fw::PathCreator>();
        creator.bezierPath = fw::BezierPath(std::move(points));
        creator.bezierPath.globalNormalsAngle = 90.0f;
        object.AddComponent<fw::RoadMeshCreator>();
        return object;
    }
};

}  // namespace

TEST_F(PathObjects, VertexPathAnswersInWorldSpaceAndFollowsItsObject) {
    fw::GameObject& object = scene().CreateObject("Path");
    auto& creator = object.AddComponent<fw::PathCreator>();
    creator.bezierPath = fw::BezierPath({{0, 0, 0}, {0, 0, 10}});
    creator.bezierPath.globalNormalsAngle = 90.0f;
    const int64_t first = creator.Revision();
    object.transform().SetPositionAndRotation({5, 1, 0}, fw::Euler(0, 90, 0));
    const glm::vec3 end = creator.path().GetPointAtDistance(10.0f);
    // A turn of 90 degrees about y takes local +z to world +x, so the local end (0, 0, 10) becomes
    // (10, 0, 0), and the object's position (5, 1, 0) moves it to (15, 1, 0).
    EXPECT_NEAR(end.x, 15.0f, 1e-4f);
    EXPECT_NEAR(end.y, 1.0f, 1e-4f);
    EXPECT_NEAR(end.z, 0.0f, 1e-4f);
    // The path runs along world x from 5, so x = 12 is 7 along it; the offsets in y and z are
    // square to the path and do not count.
    EXPECT_NEAR(creator.path().GetClosestDistanceAlongPath({12, 7, -3}), 7.0f, 1e-4f);
    EXPECT_LT(fw::Angle(creator.path().GetRotationAtDistance(3.0f), fw::Euler(0, 90, 0)), 0.01f);
    EXPECT_EQ(creator.Revision(), first) << "moving the object keeps the vertex path";

    creator.bezierPath.anchorPoints.push_back({0, 0, 20});
    EXPECT_FLOAT_EQ(creator.path().Length(), 20.0f);
    // The point was pushed straight into the public vector, so path() has to notice the change by
    // itself. One edit raises the revision by one, however many reads follow it.
    EXPECT_EQ(creator.Revision(), first + 1);
}

TEST_F(PathObjects, RoadIsAStripOfItsWidthThatRaysHit) {
    fw::GameObject& object = Road({{0, 0, 0}, {2, 0, 10}, {-1, 0, 20}});
    auto& road = *object.GetComponent<fw::RoadMeshCreator>();
    road.SetFlattenSurface(true);
    road.SetRoadWidth(3.0f);
    ASSERT_NE(object.GetComponent<fw::MeshRenderer>(), nullptr);
    const auto& collider = *object.GetComponent<fw::MeshCollider>();
    const fw::VertexPath& path = object.GetComponent<fw::PathCreator>()->path();
    ASSERT_FALSE(collider.vertices.empty());
    for (size_t i = 0; i + 1 < collider.vertices.size(); i += 2) {
        const glm::vec3 left = collider.vertices[i];
        const glm::vec3 right = collider.vertices[i + 1];
        EXPECT_NEAR(glm::distance(left, right), 3.0f, 1e-4f);
        const float along = path.GetClosestDistanceAlongPath(0.5f * (left + right));
        // The middle of each pair must be a point of the path: its closest distance is looked up,
        // and the point at that distance has to be the middle again.
        EXPECT_NEAR(glm::distance(path.GetPointAtDistance(along), 0.5f * (left + right)), 0.0f, 1e-3f);
    }
    for (const fw::MeshVertex& v : road.mesh().vertices) EXPECT_NEAR(v.normal.y, 1.0f, 1e-4f);

    fw::RaycastHit hit;
    EXPECT_TRUE(fw::Physics::Raycast(path.GetPointAtDistance(12.0f) + glm::vec3(0, 5, 0), {0, -1, 0}, 100.0f, hit));
    EXPECT_EQ(&hit.collider->gameObject(), &object);
    // Just beyond the edge, square to the road, there is nothing.
    const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0, 1, 0), path.GetDirectionAtDistance(12.0f)));
    // Half of the width 3 is 1.5, so 1.6 puts the ray 0.1 outside the strip.
    EXPECT_FALSE(fw::Physics::Raycast(path.GetPointAtDistance(12.0f) + side * 1.6f + glm::vec3(0, 5, 0), {0, -1, 0},
                                      100.0f, hit));
}

TEST_F(PathObjects, FlattenSurfaceKeepsTheStripLevelAcross) {
    // A path that climbs and turns: its own normals lean into the bend.
    fw::GameObject& object = Road({{0, 0, 0}, {6, 3, 8}, {0, 6, 16}});
    object.GetComponent<fw::PathCreator>()->bezierPath.globalNormalsAngle = 60.0f;
    auto& road = *object.GetComponent<fw::RoadMeshCreator>();
    road.SetRoadWidth(4.0f);
    // The reference is taken once and read again after SetFlattenSurface with no frame between, so
    // the switch must refill these same vertices at once.
    const auto& collider = *object.GetComponent<fw::MeshCollider>();
    float worstTilt = 0.0f;
    for (size_t i = 0; i + 1 < collider.vertices.size(); i += 2)
        worstTilt = std::max(worstTilt, std::abs(collider.vertices[i].y - collider.vertices[i + 1].y));
    // On a strip 4 wide, a height difference of 0.5 is a tilt of about 7 degrees; one such pair is
    // enough.
    EXPECT_GT(worstTilt, 0.5f) << "without flattening the strip banks with the normals";
    road.SetFlattenSurface(true);
    for (size_t i = 0; i + 1 < collider.vertices.size(); i += 2)
        EXPECT_NEAR(collider.vertices[i].y, collider.vertices[i + 1].y, 1e-4f);
}

TEST_F(PathObjects, TextureTilingStripesTheRoadAlongItsLength) {
    fw::GameObject& object = Road({{0, 0, 0}, {0, 0, 30}});
    auto& road = *object.GetComponent<fw::RoadMeshCreator>();
    road.SetTextureTiling(6.0f);
    // Count the runs of one shade along the road: six stripes, light first.
    const auto& vertices = road.mesh().vertices;
    ASSERT_FALSE(vertices.empty());
    int runs = 0;
    // Differs from the light shade 1 of the first vertex, so the first stripe counts as a run too.
    float shade = -1.0f;
    for (size_t i = 0; i < vertices.size(); i += 6)
        if (vertices[i].color.x != shade) {
            shade = vertices[i].color.x;
            ++runs;
        }
    EXPECT_EQ(runs, 6);
    EXPECT_FLOAT_EQ(vertices.front().color.x, 1.0f);
    // Six stripes on a length of 30 are 5 long each; they alternate from light, so the sixth is
    // dark.
    EXPECT_FLOAT_EQ(vertices.back().color.x, fw::RoadMeshCreator::StripeShade);
}

TEST_F(PathObjects, RoadFollowsAChangedPathByTheEndOfTheFrame) {
    fw::GameObject& object = Road({{0, 0, 0}, {0, 0, 10}});
    auto& creator = *object.GetComponent<fw::PathCreator>();
    // Nothing tells the road about this edit; running a frame must be enough for its collider to
    // reach z = 40 instead of 10.
    creator.bezierPath.anchorPoints.back() = {0, 0, 40};
    Frames(1);
    const auto& collider = *object.GetComponent<fw::MeshCollider>();
    float far = 0.0f;
    for (const glm::vec3& v : collider.vertices) far = std::max(far, v.z);
    EXPECT_NEAR(far, 40.0f, 1e-4f);
}
