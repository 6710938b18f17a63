#include <gtest/gtest.h>

#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/object/Scene.h"
#include "support/Transforms.h"

namespace {

// A 20 x 20 floor (top at y = 0) with one box obstacle, 2 wide and 10 long, across the x axis.
fw::NavMeshInput FloorWithBox() {
    fw::NavMeshInput input;
    input.AddBox(Identity, {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    input.AddBox(Identity, {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 10.0f});
    return input;
}

bool InsideObstacle(const glm::vec3& p) { return std::abs(p.x) < 1.0f && std::abs(p.z) < 5.0f; }

class NavMeshAgentTest : public ::testing::Test {
protected:
    void SetUp() override {
        fw::Engine::Reset();
        fw::NavMesh::Clear();
        fw::SceneManager::RegisterBuilder("nav-agents", [](fw::Scene&) {});
        ASSERT_TRUE(fw::SceneManager::LoadSceneNow("nav-agents"));
    }
    void TearDown() override {
        fw::Engine::Reset();
        fw::NavMesh::Clear();
    }

    static void Bake() {
        fw::NavMeshBakeResult result = fw::NavMeshBuilder::Bake(FloorWithBox(), {});
        ASSERT_TRUE(result.succeeded()) << result.error;
        ASSERT_TRUE(fw::NavMesh::Load(std::move(result.navMesh)));
    }

    // Forty agents at 8 units/s pressing on one point for eight seconds: they end side by side.
    void Chase(fw::ObstacleAvoidanceType quality);

    static fw::NavMeshAgent& Spawn(const glm::vec3& position) {
        fw::GameObject& object = fw::SceneManager::ActiveScene()->CreateObject("agent");
        object.transform().SetPosition(position);
        return object.AddComponent<fw::NavMeshAgent>();
    }

    // Runs frames until the agent is within `distance` of `target`, at most `maxFrames`; false if it never is.
    static bool WalkUntilNear(fw::NavMeshAgent& agent, const glm::vec3& target, float distance, int maxFrames) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            fw::Engine::RunFrames(1);
            if (glm::distance(agent.transform().position(), target) <= distance) return true;
        }
        return false;
    }
};

TEST_F(NavMeshAgentTest, AgentWalksAroundTheObstacleAndStopsWithinStoppingDistance) {
    Bake();
    fw::NavMeshAgent& agent = Spawn({-5.0f, 0.0f, 1.0f});
    agent.stoppingDistance = 1.5f;
    const glm::vec3 target{5.0f, 0.0f, 1.0f};
    ASSERT_TRUE(agent.SetDestination(target));

    bool enteredObstacle = false;
    bool arrived = false;
    for (int frame = 0; frame < 60 * 15 && !arrived; ++frame) {
        fw::Engine::RunFrames(1);
        enteredObstacle = enteredObstacle || InsideObstacle(agent.transform().position());
        arrived = glm::distance(agent.transform().position(), target) <= agent.stoppingDistance;
    }
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(enteredObstacle);

    // It comes to rest short of the destination, still within the stopping distance, and says so.
    fw::Engine::RunFrames(60);
    EXPECT_LT(glm::length(agent.velocity()), 0.05f);
    EXPECT_LE(glm::distance(agent.transform().position(), target), agent.stoppingDistance);
    EXPECT_GT(glm::distance(agent.transform().position(), target), 0.3f);
    EXPECT_LE(agent.remainingDistance(), agent.stoppingDistance);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.15f);
}

TEST_F(NavMeshAgentTest, DestinationOffTheMeshIsSnappedOrRefused) {
    Bake();
    fw::NavMeshAgent& agent = Spawn({-5.0f, 0.0f, 0.0f});
    const glm::vec3 firstTarget{-5.0f, 0.0f, 8.0f};
    ASSERT_TRUE(agent.SetDestination(firstTarget));

    // Just past the edge of the floor (x = 10, and the mesh stops agentRadius short of it): snapped.
    ASSERT_TRUE(agent.SetDestination({11.0f, 0.0f, 0.0f}));
    EXPECT_LT(agent.destination().x, 10.0f);
    EXPECT_GT(agent.destination().x, 9.0f);
    EXPECT_NEAR(agent.destination().y, 0.0f, 0.15f);

    // Far from any floor: refused, and the snapped destination stands.
    const glm::vec3 kept = agent.destination();
    EXPECT_FALSE(agent.SetDestination({40.0f, 0.0f, 0.0f}));
    EXPECT_EQ(agent.destination(), kept);
    EXPECT_TRUE(WalkUntilNear(agent, kept, 0.2f, 60 * 10));
}

TEST_F(NavMeshAgentTest, AgentMovedFromOutsideIsReplacedThere) {
    Bake();
    fw::NavMeshAgent& agent = Spawn({-5.0f, 0.0f, -8.0f});
    const glm::vec3 target{5.0f, 0.0f, -8.0f};
    ASSERT_TRUE(agent.SetDestination(target));
    fw::Engine::RunFrames(30);

    // A teleport onto another part of the floor: the agent carries on from there.
    const glm::vec3 jump{-6.0f, 0.0f, 8.0f};
    agent.transform().SetPosition(jump);
    fw::Engine::RunFrames(1);
    EXPECT_LT(glm::distance(agent.transform().position(), jump), 0.2f);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_TRUE(WalkUntilNear(agent, target, 0.2f, 60 * 15));

    // Off the mesh it is left where it was put, then joins again once it is back over the floor.
    const glm::vec3 away{50.0f, 0.0f, 50.0f};
    agent.transform().SetPosition(away);
    fw::Engine::RunFrames(2);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_EQ(agent.transform().position(), away);
    agent.transform().SetPosition({-5.0f, 0.0f, -8.0f});
    fw::Engine::RunFrames(1);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_TRUE(WalkUntilNear(agent, target, 0.2f, 60 * 15));
}

TEST_F(NavMeshAgentTest, AgentAddedBeforeTheBakeJoinsOnceBaked) {
    fw::NavMeshAgent& agent = Spawn({-5.0f, 0.5f, -8.0f});
    const glm::vec3 target{5.0f, 0.0f, -8.0f};
    EXPECT_TRUE(agent.SetDestination(target));
    fw::Engine::RunFrames(10);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_EQ(agent.transform().position(), glm::vec3(-5.0f, 0.5f, -8.0f));

    Bake();
    fw::Engine::RunFrames(1);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.15f);
    EXPECT_TRUE(WalkUntilNear(agent, target, 0.2f, 60 * 10));
}

TEST_F(NavMeshAgentTest, SpeedChangeTakesEffectAtOnce) {
    Bake();
    fw::NavMeshAgent& agent = Spawn({-9.0f, 0.0f, -8.0f});
    ASSERT_TRUE(agent.SetDestination({9.0f, 0.0f, -8.0f}));
    fw::Engine::RunFrames(60);
    EXPECT_GT(glm::length(agent.velocity()), 3.0f);

    agent.speed = 1.0f;
    // Slowing from 3.5 to 1 at an acceleration of 8 takes under 0.35 s.
    fw::Engine::RunFrames(24);
    EXPECT_LE(glm::length(agent.velocity()), 1.0f + 0.01f);
}

TEST_F(NavMeshAgentTest, StoppedAgentHaltsAndResumesItsPath) {
    Bake();
    fw::NavMeshAgent& agent = Spawn({-9.0f, 0.0f, -8.0f});
    const glm::vec3 target{9.0f, 0.0f, -8.0f};
    ASSERT_TRUE(agent.SetDestination(target));
    fw::Engine::RunFrames(30);

    agent.isStopped = true;
    fw::Engine::RunFrames(60);
    EXPECT_LT(glm::length(agent.velocity()), 0.01f);
    const glm::vec3 halted = agent.transform().position();
    fw::Engine::RunFrames(30);
    EXPECT_LT(glm::distance(agent.transform().position(), halted), 0.01f);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_GT(agent.remainingDistance(), 10.0f);

    agent.isStopped = false;
    EXPECT_TRUE(WalkUntilNear(agent, target, 0.2f, 60 * 10));
}

TEST_F(NavMeshAgentTest, AgentTurnsToFaceWhereItWalks) {
    Bake();
    fw::NavMeshAgent& agent = Spawn({-9.0f, 0.0f, -8.0f});
    ASSERT_TRUE(agent.SetDestination({9.0f, 0.0f, -8.0f}));
    // 90 degrees at 120 per second: under a second.
    fw::Engine::RunFrames(60);
    const glm::vec3 forward = agent.transform().forward();
    EXPECT_GT(forward.x, 0.99f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
}

TEST_F(NavMeshAgentTest, ResetPathAndDisablingForgetTheDestination) {
    Bake();
    fw::NavMeshAgent& agent = Spawn({-9.0f, 0.0f, -8.0f});
    ASSERT_TRUE(agent.SetDestination({9.0f, 0.0f, -8.0f}));
    fw::Engine::RunFrames(30);
    EXPECT_TRUE(agent.hasPath());

    agent.ResetPath();
    fw::Engine::RunFrames(60);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    EXPECT_LT(glm::length(agent.velocity()), 0.01f);

    ASSERT_TRUE(agent.SetDestination({9.0f, 0.0f, -8.0f}));
    fw::Engine::RunFrames(30);
    agent.SetEnabled(false);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_EQ(fw::NavMesh::AgentCount(), 0);
    agent.SetEnabled(true);
    fw::Engine::RunFrames(30);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());
}

TEST_F(NavMeshAgentTest, WarpPlacesTheAgentOnTheMeshOrRefuses) {
    Bake();
    fw::NavMeshAgent& agent = Spawn({-9.0f, 0.0f, -8.0f});
    EXPECT_TRUE(agent.Warp({6.0f, 1.0f, 6.0f}));
    EXPECT_LT(glm::distance(agent.transform().position(), glm::vec3(6.0f, 0.0f, 6.0f)), 0.15f);
    EXPECT_FALSE(agent.Warp({60.0f, 0.0f, 6.0f}));
    EXPECT_LT(glm::distance(agent.transform().position(), glm::vec3(6.0f, 0.0f, 6.0f)), 0.15f);
    EXPECT_TRUE(agent.isOnNavMesh());
}

TEST_F(NavMeshAgentTest, AgentsCrossingEachOtherAllArrive) {
    Bake();
    std::vector<fw::NavMeshAgent*> agents;
    std::vector<glm::vec3> targets;
    for (int i = 0; i < 8; ++i) {
        agents.push_back(&Spawn({-8.0f, 0.0f, -9.0f + float(i) * 2.5f}));
        targets.push_back({8.0f, 0.0f, 8.5f - float(i) * 2.5f});
        agents.back()->stoppingDistance = 1.0f;
        ASSERT_TRUE(agents.back()->SetDestination(targets.back()));
    }
    std::vector<bool> arrived(agents.size(), false);
    for (int frame = 0; frame < 60 * 20; ++frame) {
        fw::Engine::RunFrames(1);
        for (size_t i = 0; i < agents.size(); ++i)
            if (glm::distance(agents[i]->transform().position(), targets[i]) <= agents[i]->stoppingDistance)
                arrived[i] = true;
    }
    for (size_t i = 0; i < agents.size(); ++i) EXPECT_TRUE(arrived[i]) << "agent " << i;
}

// The crowd moves its agents from slot to slot as they pass each other; each agent must keep its own walk
// through that, and through others leaving and joining: no agent jumps to where another stood.
TEST_F(NavMeshAgentTest, AgentsKeepTheirOwnWalksWhileOthersPassLeaveAndJoin) {
    Bake();
    std::vector<fw::NavMeshAgent*> agents;
    std::vector<glm::vec3> targets;
    const auto add = [&](const glm::vec3& from, const glm::vec3& to, float speed) {
        agents.push_back(&Spawn(from));
        agents.back()->speed = speed;
        agents.back()->stoppingDistance = 0.5f;
        targets.push_back(to);
    };
    for (int i = 0; i < 10; ++i) {
        const float z = -9.0f + float(i) * 2.0f;
        const float side = i % 2 == 0 ? -9.0f : 9.0f;
        add({side, 0.0f, z}, {-side, 0.0f, z}, 2.0f + 0.2f * float(i));
    }
    const auto walk = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            std::vector<glm::vec3> before;
            for (fw::NavMeshAgent* agent : agents) before.push_back(agent->transform().position());
            fw::Engine::RunFrames(1);
            for (size_t i = 0; i < agents.size(); ++i) {
                if (!agents[i]->isActiveAndEnabled()) continue;
                ASSERT_LT(glm::distance(agents[i]->transform().position(), before[i]), 0.2f)
                    << "agent " << i << " jumped at frame " << frame;
            }
        }
    };
    for (size_t i = 0; i < agents.size(); ++i) ASSERT_TRUE(agents[i]->SetDestination(targets[i]));
    walk(150);
    agents[3]->SetEnabled(false);
    agents[6]->SetEnabled(false);
    add({-9.0f, 0.0f, 0.0f}, {9.0f, 0.0f, 0.0f}, 3.0f);
    ASSERT_TRUE(agents.back()->SetDestination(targets.back()));
    walk(60 * 20);
    EXPECT_EQ(fw::NavMesh::AgentCount(), 9);
    for (size_t i = 0; i < agents.size(); ++i) {
        if (!agents[i]->isActiveAndEnabled()) continue;
        EXPECT_LE(glm::distance(agents[i]->transform().position(), targets[i]), 0.75f) << "agent " << i;
        EXPECT_LE(glm::length(agents[i]->velocity()), agents[i]->speed + 0.01f) << "agent " << i;
    }
}

// A chase: everyone heads for the same point and keeps pressing on it. Detour alone lets such a crowd
// pack ever tighter; the agents must end up side by side, not inside each other, and still on the mesh.
// Whatever the avoidance quality: the cheap ones steer worse, never into each other.
TEST_F(NavMeshAgentTest, AgentsHeadingForOnePointStayApart) {
    for (fw::ObstacleAvoidanceType quality :
         {fw::ObstacleAvoidanceType::HighQualityObstacleAvoidance, fw::ObstacleAvoidanceType::LowQualityObstacleAvoidance,
          fw::ObstacleAvoidanceType::NoObstacleAvoidance}) {
        SCOPED_TRACE(int(quality));
        SetUp();
        Chase(quality);
    }
}

void NavMeshAgentTest::Chase(fw::ObstacleAvoidanceType quality) {
    Bake();
    std::vector<fw::NavMeshAgent*> agents;
    for (int i = 0; i < 40; ++i) {
        agents.push_back(&Spawn({-8.0f + float(i % 5) * 1.2f, 0.0f, -8.0f + float(i / 5) * 1.2f}));
        agents.back()->radius = 0.4f;
        agents.back()->speed = 8.0f;
        agents.back()->obstacleAvoidanceType = quality;
    }
    const glm::vec3 goal{6.0f, 0.0f, 6.0f};
    for (int frame = 0; frame < 60 * 8; ++frame) {
        if (frame % 6 == 0)
            for (fw::NavMeshAgent* agent : agents) agent->SetDestination(goal);
        fw::Engine::RunFrames(1);
    }
    float closest = 1e9f;
    for (size_t i = 0; i < agents.size(); ++i) {
        const glm::vec3 p = agents[i]->transform().position();
        // A cheap steering leaves the odd agent stuck further out behind the others.
        const float near = quality == fw::ObstacleAvoidanceType::HighQualityObstacleAvoidance ? 6.0f : 7.0f;
        EXPECT_LT(glm::distance(p, goal), near) << "agent " << i << " never came near";
        glm::vec3 onMesh;
        ASSERT_TRUE(fw::NavMesh::SamplePosition(p, 0.1f, onMesh)) << "agent " << i;
        EXPECT_LT(glm::distance(glm::vec2(p.x, p.z), glm::vec2(onMesh.x, onMesh.z)), 0.01f) << "agent " << i;
        EXPECT_FALSE(InsideObstacle(p)) << "agent " << i;
        for (size_t j = i + 1; j < agents.size(); ++j) {
            const glm::vec3 q = agents[j]->transform().position();
            closest = std::min(closest, glm::distance(glm::vec2(p.x, p.z), glm::vec2(q.x, q.z)));
        }
    }
    // Two radii apart, give or take what the last frame's push towards the goal brought.
    EXPECT_GT(closest, 0.8f * 0.85f);
}

}  // namespace
