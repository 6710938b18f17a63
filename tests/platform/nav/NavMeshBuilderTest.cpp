/*
 * Bakes small hand-built scenes into navigation meshes and checks both the successes and the
 * failures. Geometry is gathered in a NavMeshInput, as triangles plus solid boxes, and then goes
 * through NavMeshBuilder::Bake, whose result holds either a mesh or the failed step with a
 * message. The first tests look at the gathered triangles and the result alone. The fixture at the
 * end also loads the mesh into the shared NavMesh and probes it, so the mesh has to be cleared
 * between bakes and between tests.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/app/Engine.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuilder.h"
#include "support/Transforms.h"

namespace {

// A floor whose top is at y = 0.
fw::NavMeshInput Floor(float width, float depth) {
    fw::NavMeshInput input;
    // Sizes are full extents, not halves: a height of 1 centred at -0.5 spans -1 to 0.
    input.AddBox(Identity, {0.0f, -0.5f, 0.0f}, {width, 1.0f, depth});
    return input;
}

TEST(NavMeshBuilder, FloorWithABoxBakesToPolygons) {
    fw::NavMeshInput input = Floor(40.0f, 40.0f);
    // Stands on the floor, covering x 1 to 5, z -4 to 0 and y 0 to 2.
    input.AddBox(Identity, {3.0f, 1.0f, -2.0f}, {4.0f, 2.0f, 4.0f});
    const fw::NavMeshBakeResult result = fw::NavMeshBuilder::Bake(input, {});
    ASSERT_TRUE(result.succeeded()) << result.error;
    EXPECT_EQ(result.failedStep, fw::NavMeshBakeStep::None);
    EXPECT_GT(result.polygonCount, 0);
    EXPECT_NE(result.navMesh, nullptr);
}

TEST(NavMeshBuilder, BoxFacesPointOutwardUnderAnyTransform) {
    // Scaling x by -1 mirrors the box, which reverses the winding of each triangle unless AddBox
    // turns it back.
    const glm::mat4 mirrored = glm::scale(glm::translate(Identity, {1.0f, 2.0f, 3.0f}), {-1.0f, 2.0f, 1.0f});
    const glm::mat4 turned = glm::rotate(Identity, 0.7f, glm::normalize(glm::vec3(1.0f, 2.0f, 0.5f)));
    for (const glm::mat4& transform : {Identity, mirrored, turned}) {
        fw::NavMeshInput input;
        const glm::vec3 center{0.5f, 0.0f, -1.0f};
        input.AddBox(transform, center, {2.0f, 1.0f, 3.0f});
        ASSERT_EQ(input.TriangleCount(), 12);
        // The w of 1 makes the translation apply, so the centre moves along with the vertices.
        const glm::vec3 worldCenter = glm::vec3(transform * glm::vec4(center, 1.0f));
        for (size_t i = 0; i < input.indices.size(); i += 3) {
            const glm::vec3 a = input.vertices[size_t(input.indices[i])];
            const glm::vec3 b = input.vertices[size_t(input.indices[i + 1])];
            const glm::vec3 c = input.vertices[size_t(input.indices[i + 2])];
            // The cross product is the normal given by the winding, and the other vector runs from
            // the box centre to the middle of the triangle. In a convex box the two agree in
            // direction exactly when the face points outward.
            EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - worldCenter), 0.0f) << "triangle " << i / 3;
        }
    }
}

TEST(NavMeshBuilder, MirroredMeshKeepsItsFloorWalkable) {
    const std::vector<glm::vec3> quad{{-5.0f, 0.0f, -5.0f}, {-5.0f, 0.0f, 5.0f}, {5.0f, 0.0f, 5.0f}, {5.0f, 0.0f, -5.0f}};
    const std::vector<int32_t> indices{0, 1, 2, 0, 2, 3};
    fw::NavMeshInput input;
    // The quad is wound to face up, and mirroring x would make it face down. AddMesh has to
    // restore the winding, or the bake would find no upward triangle to walk on.
    input.AddMesh(glm::scale(Identity, {-1.0f, 1.0f, 1.0f}), quad, indices);
    const fw::NavMeshBakeResult result = fw::NavMeshBuilder::Bake(input, {});
    EXPECT_TRUE(result.succeeded()) << result.error;
}

TEST(NavMeshBuilder, MeshSkipsTrianglesWithIndicesOutOfRange) {
    fw::NavMeshInput input;
    // Of the three triangles only 0, 1, 2 is kept: index 7 is past the three vertices and -1 is
    // below zero.
    input.AddMesh(Identity, {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 2, 0, 1, 7, -1, 1, 2});
    EXPECT_EQ(input.TriangleCount(), 1);
}

// One scene that must not bake, with the step expected to reject it. Empty settings mean the
// defaults.
struct FailingBake {
    const char* name;
    fw::NavMeshInput input;
    fw::NavMeshSettings settings;
    fw::NavMeshBakeStep step;
    const char* reason;  // part of the message
};

std::vector<FailingBake> FailingBakes() {
    std::vector<FailingBake> cases;
    cases.push_back({"no geometry", {}, {}, fw::NavMeshBakeStep::Rasterise, "no triangles"});
    fw::NavMeshInput downward;
    // Filled in directly, not through AddMesh, to fix the winding by hand: 0, 2, 1 gives a normal
    // along -y.
    downward.vertices = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}};
    downward.indices = {0, 2, 1};
    cases.push_back({"floor wound downwards", downward, {}, fw::NavMeshBakeStep::Rasterise, "no triangle faces up"});
    fw::NavMeshSettings noCells;
    noCells.cellSize = 0.0f;
    cases.push_back({"cell size 0", Floor(10, 10), noCells, fw::NavMeshBakeStep::Rasterise, "cellSize"});
    fw::NavMeshInput badIndex = Floor(10, 10);
    // Written in after the floor was built, so it bypasses the index check in AddMesh and the bake
    // itself has to notice it.
    badIndex.indices.back() = 99;
    cases.push_back({"index out of range", badIndex, {}, fw::NavMeshBakeStep::Rasterise, "out of range"});
    fw::NavMeshInput badBox = Floor(10, 10);
    // AddBox records a solid box besides its triangles, and this spoils the floor's own, which is
    // why the message names box 0.
    badBox.solidBoxes.front().edges[1].y = NAN;
    cases.push_back({"solid box not finite", badBox, {}, fw::NavMeshBakeStep::Rasterise, "solid box 0"});
    cases.push_back({"too large for one tile", Floor(400, 10), {}, fw::NavMeshBakeStep::Rasterise, "per side"});
    // Only the underside of a ceiling, 1.4 above the floor: less than agentHeight.
    fw::NavMeshInput lowCeiling = Floor(10, 10);
    // The ceiling reaches 6 out from the centre and the floor 5, so no strip of floor is left with
    // open sky. Its triangles face down, so it adds no walkable surface of its own.
    lowCeiling.AddMesh(Identity, {{-6, 1.4f, -6}, {-6, 1.4f, 6}, {6, 1.4f, 6}, {6, 1.4f, -6}}, {0, 2, 1, 0, 3, 2});
    cases.push_back({"no head room", lowCeiling, {}, fw::NavMeshBakeStep::Filter, "clearance"});
    cases.push_back({"narrower than the agent", Floor(0.8f, 10), {}, fw::NavMeshBakeStep::Filter, "narrower"});
    // Wide enough to pass the clearance and width checks that stop the two cases above, so the
    // failure comes one step later.
    cases.push_back({"smaller than a region", Floor(2.4f, 2.4f), {}, fw::NavMeshBakeStep::Regions, "smallest region"});
    return cases;
}

TEST(NavMeshBuilder, FailedBakeNamesTheStepAndTheReason) {
    for (const FailingBake& c : FailingBakes()) {
        const fw::NavMeshBakeResult result = fw::NavMeshBuilder::Bake(c.input, c.settings);
        EXPECT_FALSE(result.succeeded()) << c.name;
        EXPECT_EQ(result.failedStep, c.step) << c.name << ": " << result.error;
        // The message must carry the step's number and its name, both taken from the same enum
        // value as failedStep.
        EXPECT_NE(result.error.find(fmt::format("step {} ({})", int32_t(c.step), fw::NavMeshBakeStepName(c.step))),
                  std::string::npos)
            << c.name << ": " << result.error;
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.name << ": " << result.error;
        // A failed bake hands back nothing partial: no mesh and a polygon count of zero.
        EXPECT_EQ(result.navMesh, nullptr) << c.name;
        EXPECT_EQ(result.polygonCount, 0) << c.name;
    }
}

// A 60 x 60 floor with one box on it, baked and loaded, so the mesh can be asked where the floor is.
class NavMeshSolidBoxTest : public ::testing::Test {
protected:
    // Engine and NavMesh are reached through static functions, so what one test leaves there would
    // be seen by the next; both are reset before and after.
    void SetUp() override {
        fw::Engine::Reset();
        fw::NavMesh::Clear();
    }
    void TearDown() override {
        fw::NavMesh::Clear();
        fw::Engine::Reset();
    }
    // The box is centred on the origin of the transform, which alone places it. A failed ASSERT
    // here leaves only this helper, and the calling test carries on.
    static void BakeFloorWithBox(const glm::mat4& transform, const glm::vec3& size) {
        fw::NavMeshInput input = Floor(60.0f, 60.0f);
        input.AddBox(transform, glm::vec3(0.0f), size);
        fw::NavMeshBakeResult result = fw::NavMeshBuilder::Bake(input, {});
        ASSERT_TRUE(result.succeeded()) << result.error;
        ASSERT_TRUE(fw::NavMesh::Load(std::move(result.navMesh)));
    }
};

TEST_F(NavMeshSolidBoxTest, NothingUnderABoxTopIsFloorAndTheTopIsUnlessOverhead) {
    // Lifts a box 3 high so that it stands on the floor, from y = 0 to y = 3.
    const glm::mat4 at = glm::translate(Identity, {6.0f, 1.5f, 6.0f});
    const float ramp = glm::radians(15.0f);
    // For the cases that expect no floor, maxDistance is 1, shorter than the way from the probe to
    // the box's sides (1.5 or 2) or its top (3), so the open floor around the box cannot answer.
    // For the ramp, the probe is half the thickness, 0.2, along the tilted normal from the box
    // centre: about 0.05 back in x and 0.19 up, at y = 0.69.
    struct Case {
        const char* name;
        glm::mat4 transform;
        glm::vec3 size;
        glm::vec3 probe;
        float maxDistance;
        bool found;
        float y;  // of the surface; the mesh lies up to two cells (0.2) above it
    } cases[] = {
        {"ground inside a tall box", at, {3, 3, 3}, {6, 0, 6}, 1.0f, false, 0.0f},
        {"top of a tall box", at, {3, 3, 3}, {6, 3, 6}, 0.3f, true, 3.0f},
        {"ground inside a turned tall box", glm::rotate(at, 0.6f, {0, 1, 0}), {4, 3, 4}, {6, 0, 6}, 1.0f, false, 0.0f},
        {"top of a step", glm::translate(Identity, {6.0f, 0.15f, 6.0f}), {3, 0.3f, 3}, {6, 0.3f, 6}, 0.4f, true, 0.3f},
        {"top of a ramp", glm::rotate(glm::translate(Identity, {6.0f, 0.5f, 6.0f}), ramp, {0, 0, 1}), {6, 0.4f, 3},
         {6.0f - 0.2f * std::sin(ramp), 0.5f + 0.2f * std::cos(ramp), 6.0f}, 0.2f, true, 0.5f + 0.2f * std::cos(ramp)},
        {"ground under a slab 2.5 up", glm::translate(Identity, {6.0f, 2.75f, 6.0f}), {6, 0.5f, 6}, {6, 0, 6}, 0.2f, true,
         0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BakeFloorWithBox(c.transform, c.size);
        // A value far from the probes, so the failure message shows whether the query wrote a
        // point.
        glm::vec3 out{99.0f};
        const bool found = fw::NavMesh::SamplePosition(c.probe, c.maxDistance, out);
        EXPECT_EQ(found, c.found) << out.x << ", " << out.y << ", " << out.z;
        if (found && c.found) {
            // The mesh may lie 0 to 0.2 above the surface, so the check is centred 0.1 up; the
            // 0.15 allows that span plus 0.05 at either end.
            EXPECT_NEAR(out.y, c.y + 0.1f, 0.15f);
        }
        // Dropped before the next case, so that a bake that fails there cannot be answered by this
        // mesh.
        fw::NavMesh::Clear();
    }
}

}  // namespace
