#include <gtest/gtest.h>

#include <vector>

#include "platform/app/Engine.h"
#include "platform/nav/NavMesh.h"
#include "platform/object/Scene.h"
#include "support/Transforms.h"

namespace {

// A 20 x 20 floor (top at y = 0) with a wall 2 wide and 10 long across the x axis at the origin, and a
// 4 x 4 box 3 high off to the side whose top is an island no one can climb to.
fw::NavMeshInput WalledFloor() {
    fw::NavMeshInput input;
    input.AddBox(Identity, {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    input.AddBox(Identity, {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 10.0f});
    input.AddBox(Identity, {7.0f, 1.5f, 7.0f}, {4.0f, 3.0f, 4.0f});
    return input;
}

float PathLength(const fw::NavMeshPath& path) {
    float length = 0.0f;
    for (size_t i = 1; i < path.corners.size(); ++i) length += glm::distance(path.corners[i - 1], path.corners[i]);
    return length;
}

class NavMeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        fw::Engine::Reset();
        fw::NavMesh::Clear();
        fw::NavMeshBakeResult result = fw::NavMeshBuilder::Bake(WalledFloor(), {});
        ASSERT_TRUE(result.succeeded()) << result.error;
        ASSERT_TRUE(fw::NavMesh::Load(std::move(result.navMesh)));
    }
    void TearDown() override {
        fw::NavMesh::Clear();
        fw::Engine::Reset();
    }
};

TEST_F(NavMeshTest, LoadedMeshIsBakedUntilCleared) {
    EXPECT_TRUE(fw::NavMesh::IsBaked());
    EXPECT_GT(fw::NavMesh::PolygonCount(), 0);
    glm::vec3 out;
    EXPECT_TRUE(fw::NavMesh::SamplePosition({-5.0f, 0.0f, 0.0f}, 1.0f, out));
    fw::NavMesh::Clear();
    EXPECT_FALSE(fw::NavMesh::IsBaked());
    EXPECT_EQ(fw::NavMesh::PolygonCount(), 0);
    EXPECT_FALSE(fw::NavMesh::SamplePosition({-5.0f, 0.0f, 0.0f}, 1.0f, out));
}

TEST_F(NavMeshTest, SamplePositionFindsTheNearestPointWithinReach) {
    struct Case {
        glm::vec3 from;
        float maxDistance;
        bool found;
    } cases[] = {
        {{-5.0f, 0.3f, 0.0f}, 1.0f, true},   // just above the floor
        {{-5.0f, 0.3f, 0.0f}, 0.1f, false},  // the floor is 0.3 away
        {{-12.0f, 0.0f, 0.0f}, 3.0f, true},  // off the edge, within reach
        {{-30.0f, 0.0f, 0.0f}, 3.0f, false},
        {{0.0f, 0.0f, 0.0f}, 0.5f, false},   // inside the wall, more than agentRadius from its faces
    };
    for (const Case& c : cases) {
        glm::vec3 out{99.0f};
        const bool found = fw::NavMesh::SamplePosition(c.from, c.maxDistance, out);
        EXPECT_EQ(found, c.found) << c.from.x << ", " << c.from.y << ", " << c.from.z;
        if (found) {
            EXPECT_LE(glm::distance(out, c.from), c.maxDistance);
            EXPECT_NEAR(out.y, 0.0f, 0.15f);
        }
    }
}

TEST_F(NavMeshTest, PathGoesAroundTheWall) {
    fw::NavMeshPath path;
    ASSERT_TRUE(fw::NavMesh::CalculatePath({-5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, path));
    EXPECT_EQ(path.status, fw::NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(glm::distance(path.corners.front(), glm::vec3(-5, 0, 0)), 0.0f, 0.2f);
    EXPECT_NEAR(glm::distance(path.corners.back(), glm::vec3(5, 0, 0)), 0.0f, 0.2f);
    // Past the end of the wall, 5 from the axis, plus agentRadius.
    float widest = 0.0f;
    for (const glm::vec3& corner : path.corners) widest = std::max(widest, std::abs(corner.z));
    EXPECT_GT(widest, 5.4f);
    EXPECT_GT(PathLength(path), 10.0f + 2.0f);
}

TEST_F(NavMeshTest, PathToAnIslandIsPartialAndPathOffTheMeshInvalid) {
    fw::NavMeshPath path;
    ASSERT_TRUE(fw::NavMesh::CalculatePath({-5.0f, 0.0f, 0.0f}, {7.0f, 3.0f, 7.0f}, path));
    EXPECT_EQ(path.status, fw::NavMeshPathStatus::PathPartial);
    EXPECT_NEAR(path.corners.back().y, 0.0f, 0.15f);

    EXPECT_FALSE(fw::NavMesh::CalculatePath({-5.0f, 0.0f, 0.0f}, {50.0f, 0.0f, 0.0f}, path));
    EXPECT_EQ(path.status, fw::NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners.empty());
}

TEST_F(NavMeshTest, RaycastStopsAtTheWallAndPassesInTheOpen) {
    fw::NavMeshHit hit;
    EXPECT_TRUE(fw::NavMesh::Raycast({-5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, hit));
    EXPECT_TRUE(hit.hit);
    // The mesh ends agentRadius before the wall face at x = -1.
    EXPECT_NEAR(hit.position.x, -1.5f, 0.25f);
    EXPECT_NEAR(hit.distance, 3.5f, 0.25f);
    EXPECT_LT(hit.normal.x, -0.9f);

    EXPECT_FALSE(fw::NavMesh::Raycast({-5.0f, 0.0f, -8.0f}, {5.0f, 0.0f, -8.0f}, hit));
    EXPECT_FALSE(hit.hit);
    EXPECT_NEAR(hit.distance, 10.0f, 0.01f);
}

// Agents that stand on one point are parted, wherever on the level the point is: their overlaps are found
// through the cells they stand in, which change sign at the origin. Detour alone leaves them where they
// are (it parts two agents on one spot only along their velocities).
TEST_F(NavMeshTest, AgentsOnOnePointArePartedAnywhereOnTheMesh) {
    const glm::vec3 spots[] = {{-5.0f, 0.0f, 0.0f}, {-8.6f, 0.0f, -0.4f}, {0.1f, 0.0f, 8.0f},
                               {6.0f, 0.0f, -6.0f}, {4.0f, 0.0f, 5.0f}, {-6.0f, 0.0f, -6.0f}};
    const fw::NavAgentParams params{.radius = 0.4f, .height = 1.8f, .speed = 2.0f, .acceleration = 8.0f,
                                    .avoidance = fw::ObstacleAvoidanceType::LowQualityObstacleAvoidance};
    for (const glm::vec3& spot : spots) {
        SCOPED_TRACE(testing::Message() << "at " << spot.x << ", " << spot.z);
        SetUp();
        std::vector<fw::NavAgentHandle> agents;
        for (int i = 0; i < 8; ++i) {
            agents.push_back(fw::NavMesh::AddAgent(spot, params));
            ASSERT_TRUE(fw::NavMesh::IsValid(agents.back()));
        }
        for (int frame = 0; frame < 30; ++frame) fw::NavMesh::UpdateCrowd(1.0f / 60.0f);
        for (size_t i = 0; i < agents.size(); ++i)
            for (size_t j = i + 1; j < agents.size(); ++j) {
                const glm::vec3 a = fw::NavMesh::AgentPosition(agents[i]);
                const glm::vec3 b = fw::NavMesh::AgentPosition(agents[j]);
                EXPECT_GT(glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)), 0.8f * 0.95f) << i << " and " << j;
            }
    }
}

TEST_F(NavMeshTest, SceneChangeClearsTheMesh) {
    fw::SceneManager::RegisterBuilder("nav-next", [](fw::Scene&) {});
    fw::SceneManager::LoadScene("nav-next");
    fw::Engine::RunFrames(1);
    EXPECT_FALSE(fw::NavMesh::IsBaked());
}

}  // namespace
