/*
 * Checks the generators that lay out a path and its road: one straight with optional scatter, one
 * zigzag with rounded corners. A test sets the generator's fields, calls GeneratePath and then
 * reads the results from the PathCreator and RoadMeshCreator on the same object. The zigzag is
 * also tested in stages, from raw corners through the arc at one corner to the joined point list
 * that becomes the path's anchors. Start and finish markers are copied from templates and tracked
 * by the generator, which matters when it generates again.
 */
#include <gtest/gtest.h>

#include "platform/math/Math.h"
#include "platform/object/Scene.h"
#include "platform/paths/PathCreator.h"
#include "platform/paths/RoadMeshCreator.h"
#include "platform/physics/MeshCollider.h"
#include "support/EngineFixture.h"
#include "tracks/AutoPathGenerator.h"
#include "tracks/AutoZigZagPathGenerator.h"

namespace {

// Compares axis by axis, so a failure names the axis that is off. A tolerance of zero asks for
// exact equality.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class Generators : public EngineFixture {
protected:
    AutoPathGenerator& Auto() { return scene().CreateObject("Segment").AddComponent<AutoPathGenerator>(); }
    AutoZigZagPathGenerator& ZigZag() {
        return scene().CreateObject("Zig Zag").AddComponent<AutoZigZagPathGenerator>();
    }
    // A marker template that is no part of the scene.
    fw::GameObject& Marker(const char* name) {
        // The vector owns the template and keeps it alive for the whole test. Growing the vector
        // moves the pointers, not the objects, so references returned earlier stay valid.
        templates.push_back(fw::GameObject::CreateDetached(name));
        return *templates.back();
    }
    std::vector<std::unique_ptr<fw::GameObject>> templates;
};

}  // namespace

TEST_F(Generators, StraightSegmentHasEvenPointsAndItsEnds) {
    AutoPathGenerator& generator = Auto();
    // The path and road components come with the generator, and the road's renderer and collider with it.
    ASSERT_NE(generator.GetComponent<fw::PathCreator>(), nullptr);
    ASSERT_NE(generator.GetComponent<fw::RoadMeshCreator>(), nullptr);
    EXPECT_NE(generator.GetComponent<fw::MeshCollider>(), nullptr);
    generator.GeneratePath();

    const fw::PathCreator& path = *generator.GetComponent<fw::PathCreator>();
    // Five points make four gaps, so the spacing is 100 / 4 = 25. These values are exact in float,
    // which allows a plain equality check.
    const std::vector<glm::vec3> expected{{0, 0, 0}, {0, 0, 25}, {0, 0, 50}, {0, 0, 75}, {0, 0, 100}};
    EXPECT_EQ(path.bezierPath.anchorPoints, expected);
    EXPECT_EQ(path.bezierPath.globalNormalsAngle, 90.0f);
    EXPECT_EQ(path.bezierPath.autoControlLength, 0.3f);
    const auto& road = *generator.GetComponent<fw::RoadMeshCreator>();
    EXPECT_TRUE(road.FlattenSurface());
    EXPECT_EQ(road.TextureTiling(), 100.0f);
    EXPECT_EQ(road.RoadWidth(), 3.0f);

    // The object is moved after its path was generated, so the getters must apply the current
    // transform. A yaw of 90 degrees turns +z into +x: the local end (0, 0, 100) becomes (100, 0,
    // 0), plus (10, 0, 5) gives (110, 0, 5).
    generator.transform().SetPositionAndRotation({10, 0, 5}, fw::Euler(0, 90, 0));
    ExpectNear(generator.GetStartPoint(), {10, 0, 5});
    ExpectNear(generator.GetEndPoint(), {110, 0, 5});
    EXPECT_LT(fw::Angle(generator.GetStartRotation(), fw::Euler(0, 90, 0)), 0.05f);
    EXPECT_LT(fw::Angle(generator.GetEndRotation(), fw::Euler(0, 90, 0)), 0.05f);
}

TEST_F(Generators, ScatterStaysWithinItsBoundsAndTheEndIsTakenAtPathLenght) {
    AutoPathGenerator& generator = Auto();
    generator.amountOfPoints = 9;
    generator.xRandomness = 4.0f;
    generator.yRandomness = 1.0f;
    generator.GeneratePath();
    const fw::PathCreator& path = *generator.GetComponent<fw::PathCreator>();
    const auto& points = path.bezierPath.anchorPoints;
    ASSERT_EQ(points.size(), 9u);
    bool scattered = false;
    for (size_t i = 1; i < points.size(); ++i) {
        EXPECT_LE(std::abs(points[i].x), 4.0f);
        EXPECT_LE(std::abs(points[i].y), 1.0f);
        // Scatter touches x and y but not z: nine points make eight gaps of 100 / 8 = 12.5.
        EXPECT_FLOAT_EQ(points[i].z, 12.5f * float(i));
        scattered = scattered || points[i].x != 0.0f;
    }
    // Without this, a generator that ignored the randomness would pass the bounds checks with
    // zeros.
    EXPECT_TRUE(scattered);
    // The wandering curve is longer than pathLenght, so the end point lies a little before its end.
    EXPECT_GT(path.path().Length(), 100.0f);
    ExpectNear(generator.GetEndPoint(), path.path().GetPointAtDistance(100.0f), 0.0f);
    EXPECT_LT(generator.GetEndPoint().z, 100.0f);
}

TEST_F(Generators, MarkersArePlacedAtTheEndsAndRemovedOnlyInPairs) {
    AutoPathGenerator& generator = Auto();
    generator.xRandomness = 3.0f;
    generator.useStartAndFinish = true;
    generator.startPrefab = &Marker("Start");
    generator.finishPrefab = &Marker("Finish");
    generator.GeneratePath();
    // Despite their names, these fields refer to the copies placed in the scene, not to the
    // templates, which stay in startPrefab and finishPrefab.
    fw::GameObject* start = generator.previousStartPrefab.Get();
    fw::GameObject* finish = generator.previousFinishPrefab.Get();
    ASSERT_NE(start, nullptr);
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(start->transform().parent(), &generator.transform());
    const fw::VertexPath& path = generator.GetComponent<fw::PathCreator>()->path();
    ExpectNear(start->transform().position(), path.GetPointAtDistance(0.0f));
    ExpectNear(finish->transform().position(), path.GetPointAtDistance(path.Length()));
    EXPECT_NEAR(finish->transform().eulerAngles().z, 0.0f, 1e-3f);

    // Moved by hand, UpdateStartAndFinish puts them back at the path's ends.
    finish->transform().SetPositionAndRotation({50, 50, 50}, fw::Euler(0, 0, 30));
    generator.UpdateStartAndFinish();
    ExpectNear(finish->transform().position(), path.GetPointAtDistance(path.Length()));
    EXPECT_NEAR(fw::DeltaAngle(finish->transform().eulerAngles().z, 0.0f), 0.0f, 1e-3f);

    // Regenerating removes both at once and places new ones.
    const fw::Ref<fw::GameObject> oldStart = start;
    generator.GeneratePath();
    EXPECT_FALSE(oldStart);
    EXPECT_NE(generator.previousStartPrefab.Get(), nullptr);
    // One start and one finish; a leftover from the first run would make it more.
    EXPECT_EQ(generator.transform().childCount(), 2);

    // With only a start marker there, nothing is removed.
    fw::DestroyImmediate(generator.previousFinishPrefab.Get());
    fw::GameObject* lone = generator.previousStartPrefab.Get();
    generator.RemovePreviousStartAndFinish();
    EXPECT_EQ(generator.previousStartPrefab.Get(), lone);
}

TEST_F(Generators, ZigZagCornersOfTheDesignExample) {
    AutoZigZagPathGenerator& generator = ZigZag();
    const std::vector<glm::vec3> corners{{0, 0, 0}, {0, 0, 25}, {25, 0, 25}, {25, 0, 50}, {0, 0, 50}};
    struct Case {
        size_t corner;
        glm::vec3 first;
        glm::vec3 tenth;
        glm::vec3 last;  // the arc's own end, left out of the path
    };
    // Each arc starts 5 units before its corner, ends 5 units after it and takes ten steps of 9
    // degrees. At the first corner the centre is (5, 0, 20), so the tenth point, at 81 degrees, is
    // (5 - 5 cos 81, 0, 20 + 5 sin 81) = (4.218, 0, 24.938).
    const Case cases[] = {
        {1, {0, 0, 20}, {4.218f, 0, 24.938f}, {5, 0, 25}},      // forward, then to +x
        {2, {20, 0, 25}, {24.938f, 0, 29.218f}, {25, 0, 30}},   // along +x, then forward
        {3, {25, 0, 45}, {20.782f, 0, 49.938f}, {20, 0, 50}},   // forward, then to -x
    };
    for (const Case& c : cases) {
        const auto arc = generator.GenerateBewelPoints(corners[c.corner - 1], corners[c.corner], corners[c.corner + 1]);
        ASSERT_EQ(arc.size(), 11u);
        ExpectNear(arc[0], c.first);
        ExpectNear(arc[9], c.tenth);
        ExpectNear(arc[10], c.last);
    }
    const auto path = generator.PathPointsWithBewel(corners);
    // Two ends plus three corners of ten points each, since the eleventh point of an arc is
    // dropped. The first arc fills indices 1 to 10, so the second starts at 11.
    ASSERT_EQ(path.size(), 32u);
    EXPECT_EQ(path.front(), corners.front());
    EXPECT_EQ(path.back(), corners.back());
    ExpectNear(path[1], {0, 0, 20});
    ExpectNear(path[11], {20, 0, 25});
    EXPECT_EQ(generator.beweledPathPoints, path);

    // Two points have no inner corner, so they come back without a bevel.
    EXPECT_EQ(generator.PathPointsWithBewel({{0, 0, 0}, {0, 0, 9}}).size(), 2u);
    // Three points in a line make no corner: the arc stays at the origin.
    for (const glm::vec3& p : generator.GenerateBewelPoints({0, 0, 0}, {0, 0, 5}, {0, 0, 10})) EXPECT_EQ(p, glm::vec3(0));
}

TEST_F(Generators, ZigZagLegsAlternateAndTheRoadFollowsTheBevels) {
    AutoZigZagPathGenerator& generator = ZigZag();
    generator.amountOfPoints = 7;
    const auto points = generator.GeneratePoints();
    ASSERT_EQ(points.size(), 7u);
    // Seven points make six legs that share the 100 units. Half of them go sideways, so the track
    // reaches just 50 along z.
    const float leg = 100.0f / 6.0f;
    for (size_t i = 1; i < points.size(); ++i) {
        const glm::vec3 step = points[i] - points[i - 1];
        if (i % 2 == 1) {
            ExpectNear(step, {0, 0, leg});
        } else {
            // The test accepts a sideways leg in either direction, so the size is compared without
            // its sign.
            EXPECT_NEAR(std::abs(step.x), leg, 1e-4f);
            EXPECT_EQ(step.z, 0.0f);
        }
    }

    generator.useStartAndFinish = true;
    generator.startPrefab = &Marker("Start");
    generator.finishPrefab = &Marker("Finish");
    generator.GeneratePath();
    const fw::PathCreator& creator = *generator.GetComponent<fw::PathCreator>();
    EXPECT_EQ(creator.maxAngleError, 45.0f);
    // The straight segment uses 0.3. Control handles this short keep the curve close to the
    // straight lines between points that are already rounded.
    EXPECT_EQ(creator.bezierPath.autoControlLength, 0.01f);
    EXPECT_EQ(creator.bezierPath.anchorPoints, generator.beweledPathPoints);
    // The road hugs the dense point list: every bevel point lies on the vertex path.
    const fw::VertexPath& path = creator.path();
    for (const glm::vec3& p : generator.beweledPathPoints)
        EXPECT_LT(glm::distance(path.GetPointAtDistance(path.GetClosestDistanceAlongPath(p)), p), 0.05f);
    ASSERT_NE(generator.previousFinishPrefab.Get(), nullptr);
    // The finish stands at the last bevelled point, which is also the last raw corner, because the
    // ends are not rounded.
    ExpectNear(generator.previousFinishPrefab->transform().position(), generator.beweledPathPoints.back(), 1e-3f);
}
