#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "WaveArena.h"
#include "WaveEnemy.h"
#include "WaveFence.h"
#include "WaveItem.h"
#include "WaveScenario.h"
#include "platform/app/Engine.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/object/Layers.h"
#include "platform/object/Scene.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace fw::bench {
namespace {

// Engine and physics are reset on both sides of a test, so that neither a scene nor physics state
// carries over. Layer names are put back at the end, because the scenes built here may have named
// some.
class WaveScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Physics::Reset();
    }
    void TearDown() override {
        Engine::Reset();
        Physics::Reset();
        Layers::ResetNames();
    }

    // Dereferences the active scene without a check, so a test must have loaded one before calling
    // this or All.
    static Scene& scene() { return *SceneManager::ActiveScene(); }
    template <class T> static std::vector<T*> All() { return scene().FindObjectsOfType<T>(); }
    // Copies the positions out, so that they can still be compared after another load has replaced
    // the scene the bodies belonged to.
    static std::vector<glm::vec3> Positions(const std::vector<Rigidbody*>& bodies) {
        std::vector<glm::vec3> out;
        for (const Rigidbody* body : bodies) out.push_back(body->transform().position());
        return out;
    }
};

// Tests the footprint only and ignores height. An obstacle's center is two-dimensional, so its y
// is compared with the world's z. A point exactly on an edge counts as inside.
bool ClearOfObstacles(const glm::vec3& p) {
    for (const WaveObstacle& o : WaveObstacles)
        if (std::abs(p.x - o.center.x) <= o.halfSize.x && std::abs(p.z - o.center.y) <= o.halfSize.y) return false;
    return true;
}

TEST_F(WaveScenarioTest, TheArenaBakesAMeshAndTheFenceLiesAlongItsRing) {
    ASSERT_TRUE(WaveScenario::Load({.enemies = 0, .items = 0}));
    Engine::RunFrames(1);
    EXPECT_TRUE(NavMesh::IsBaked());
    EXPECT_GT(NavMesh::PolygonCount(), 0);
    // Every obstacle is in the bake: the mesh keeps an agent's radius clear of its walls.
    for (const WaveObstacle& o : WaveObstacles) {
        // The middle of the obstacle's wall on the negative x side, at ground height. Probing 0.1
        // outside it with a reach of 0.2 must find no mesh, while probing 1.5 outside must find
        // some, so the margin is there but not too wide.
        const glm::vec3 wall{o.center.x - o.halfSize.x, 0.0f, o.center.y};
        glm::vec3 onMesh;
        EXPECT_FALSE(NavMesh::SamplePosition(wall - glm::vec3(0.1f, 0.0f, 0.0f), 0.2f, onMesh)) << o.center.x;
        EXPECT_TRUE(NavMesh::SamplePosition(wall - glm::vec3(1.5f, 0.0f, 0.0f), 0.2f, onMesh)) << o.center.x;
    }

    const std::vector<WaveFence*> fence = All<WaveFence>();
    ASSERT_EQ(fence.size(), size_t(WaveFencePieces));
    for (const WaveFence* piece : fence) {
        const Transform& t = piece->transform();
        const glm::vec3 p = t.position();
        EXPECT_NEAR(glm::length(glm::vec2(p.x, p.z)), WaveFenceRadius, 1e-3f);
        EXPECT_NEAR(p.y, WaveFenceHeight, 1e-5f);
        // Its long side (local z) runs along the ring, across the radius.
        EXPECT_NEAR(glm::dot(t.forward(), glm::normalize(glm::vec3(p.x, 0.0f, p.z))), 0.0f, 1e-4f);
    }
}

TEST_F(WaveScenarioTest, ASeedReplaysTheSameWaveAndAnotherSeedAnother) {
    // Each call replaces the scene with a new wave and returns where its bodies start, before any
    // frame has moved them.
    auto starts = [](uint32_t seed) {
        EXPECT_TRUE(WaveScenario::Load({.enemies = 30, .items = 30, .seed = seed}));
        return Positions(All<Rigidbody>());
    };
    const std::vector<glm::vec3> first = starts(1);
    ASSERT_EQ(first.size(), size_t(1 + 30 + 30));  // the player, the enemies, the items
    // Compared exactly, not within a tolerance: the same seed has to give the same floats in the
    // same order.
    EXPECT_EQ(starts(1), first);
    EXPECT_NE(starts(2), first);

    // The scene still loaded is that of the last call, seed 2, and no frame has run, so these are
    // its starting positions.
    for (const WaveEnemy* enemy : All<WaveEnemy>()) {
        const glm::vec3 p = enemy->transform().position();
        EXPECT_TRUE(ClearOfObstacles(p)) << p.x << ", " << p.z;
        EXPECT_EQ(p.y, 0.0f);
    }
    for (const WaveItem* item : All<WaveItem>()) {
        const glm::vec3 p = item->transform().position();
        EXPECT_TRUE(ClearOfObstacles(p)) << p.x << ", " << p.z;
        // Items start in the air, between 2 and 6 units up, and fall once frames run.
        EXPECT_GE(p.y, 2.0f);
        EXPECT_LE(p.y, 6.0f);
        EXPECT_LE(std::abs(item->impulse.x), 0.5f);
        EXPECT_LE(std::abs(item->impulse.z), 0.5f);
    }
}

// A wider ground, for measuring the crowd at a lower density: the mesh, the starts and the wander points
// all spread over it, past the workload's edge.
TEST_F(WaveScenarioTest, AWiderGroundSpreadsTheWaveAndItsWanderingOverTheWholeOfIt) {
    constexpr float ground = 2.0f * WaveGroundSize;
    ASSERT_TRUE(WaveScenario::Load({.enemies = 200, .items = 50, .groundSize = ground}));
    Engine::RunFrames(1);
    // The ground is a square centred on the origin, so the larger of |x| and |z| decides whether a
    // point lies past an edge, which is half the ground's size away.
    auto pastTheWorkloadsEdge = [](const glm::vec3& p) {
        return std::max(std::abs(p.x), std::abs(p.z)) > WaveGroundSize * 0.5f;
    };
    auto onTheGround = [&](const glm::vec3& p) { return std::max(std::abs(p.x), std::abs(p.z)) < ground * 0.5f; };
    // Each counter adds up true results as ones. An even spread puts about 150 of the 200 enemies
    // and about 37 of the 50 items past the edge, so the limits of 100 and 25 below leave room for
    // an uneven draw.
    int32_t startsPast = 0, destinationsPast = 0, itemsPast = 0;
    for (const WaveEnemy* enemy : All<WaveEnemy>()) {
        const NavMeshAgent& agent = *enemy->GetComponent<NavMeshAgent>();
        EXPECT_TRUE(agent.isOnNavMesh()) << enemy->gameObject().name;
        EXPECT_TRUE(onTheGround(agent.destination())) << enemy->gameObject().name;
        startsPast += pastTheWorkloadsEdge(enemy->transform().position());
        destinationsPast += pastTheWorkloadsEdge(agent.destination());
    }
    for (const WaveItem* item : All<WaveItem>()) itemsPast += pastTheWorkloadsEdge(item->transform().position());
    EXPECT_EQ(NavMesh::AgentCount(), 200);
    // Three quarters of a ground twice as wide lie past the workload's edge.
    EXPECT_GT(startsPast, 100);
    EXPECT_GT(destinationsPast, 100);
    EXPECT_GT(itemsPast, 25);
}

TEST_F(WaveScenarioTest, AfterTwoSecondsTheItemsRestOnTheGroundAndTheEnemiesWalkTheMesh) {
    ASSERT_TRUE(WaveScenario::Load({.enemies = 20, .items = 30}));
    // Taken before the first frame, to measure how far each enemy has walked.
    std::vector<glm::vec3> starts;
    for (const WaveEnemy* enemy : All<WaveEnemy>()) starts.push_back(enemy->transform().position());
    Engine::RunFrames(120);

    for (const WaveItem* item : All<WaveItem>()) {
        const glm::vec3 p = item->transform().position();
        // An item lying on the ground has its centre one radius above it. The velocity check below
        // tells resting from merely passing through that height.
        EXPECT_NEAR(p.y, WaveParts::ItemRadius, 0.05f) << item->gameObject().name;
        EXPECT_NEAR(item->GetComponent<Rigidbody>()->velocity().y, 0.0f, 0.1f);
    }
    const std::vector<WaveEnemy*> enemies = All<WaveEnemy>();
    for (size_t i = 0; i < enemies.size(); ++i) {
        const NavMeshAgent& agent = *enemies[i]->GetComponent<NavMeshAgent>();
        EXPECT_TRUE(agent.isOnNavMesh()) << enemies[i]->gameObject().name;
        // Pairing by index works because both queries list the same enemies in the same order; no
        // enemy is added or removed between them.
        EXPECT_GT(glm::distance(enemies[i]->transform().position(), starts[i]), 0.5f) << enemies[i]->gameObject().name;
    }
}

TEST_F(WaveScenarioTest, OverTenSecondsTheFenceAndTheEnemiesCountTheBodiesEnteringThem) {
    ASSERT_TRUE(WaveScenario::Load({.enemies = 20, .items = 20}));
    Engine::RunFrames(600);
    const WaveCounts counts = WaveScenario::Counts();
    EXPECT_GT(counts.fenceEntries, 0);
    EXPECT_GT(counts.enemyEntries, 0);
    EXPECT_GT(counts.chases, 0);
}

// Enemies ignore each other's colliders: no enemy counts another, whatever the crowd does; and a seed
// plays the same wave to the same counts.
TEST_F(WaveScenarioTest, EnemiesMeetTheItemsAndThePlayerButNotEachOtherAndASeedCountsTheSame) {
    // Both plays leave the seed at its default and run the same 300 frames, so differing counts
    // would mean that something besides the seed and the clock steers the wave.
    auto play = [] {
        Engine::Reset();  // the clock from zero, as in a run of its own
        EXPECT_TRUE(WaveScenario::Load({.enemies = 40, .items = 20}));
        Engine::RunFrames(300);
        return WaveScenario::Counts();
    };
    const WaveCounts first = play();
    EXPECT_TRUE(Layers::GetIgnoreCollision(WaveParts::EnemyLayer, WaveParts::EnemyLayer));
    for (const WaveEnemy* enemy : All<WaveEnemy>()) EXPECT_EQ(enemy->gameObject().layer, WaveParts::EnemyLayer);
    const WaveCounts second = play();
    EXPECT_EQ(second.fenceEntries, first.fenceEntries);
    EXPECT_EQ(second.enemyEntries, first.enemyEntries);
    EXPECT_EQ(second.chases, first.chases);

    // With enemies meeting each other, their entries can only grow.
    SceneManager::RegisterBuilder("wave-crowd", [](Scene& s) {
        // Built from the parts instead of through WaveScenario::Load, so the test alone decides
        // whether enemies collide with each other.
        WaveParts::Arena(s);
        Transform& player = WaveParts::Player(s);
        // Six enemies in a row at x = 0, 0.8, up to 4.0, close enough for neighbours to overlap.
        for (int32_t i = 0; i < 6; ++i) WaveParts::Enemy(s, {float(i) * 0.8f, 0.0f, -10.0f}, i, player);
    });
    // Clears the ignored enemy pair that the earlier loads left in the layer table. Without this
    // the crowd below would count no entries.
    Layers::ResetCollisions();
    ASSERT_TRUE(SceneManager::LoadSceneNow("wave-crowd"));
    Engine::RunFrames(5);
    EXPECT_GT(WaveScenario::Counts().enemyEntries, 0) << "side by side, enemies that meet enter each other";
    // The same scene with the pair ignored again must count nothing, which shows that the layer
    // rule alone makes the difference.
    Layers::IgnoreCollision(WaveParts::EnemyLayer, WaveParts::EnemyLayer);
    ASSERT_TRUE(SceneManager::LoadSceneNow("wave-crowd"));
    Engine::RunFrames(5);
    EXPECT_EQ(WaveScenario::Counts().enemyEntries, 0);
}

TEST_F(WaveScenarioTest, ItemModelsTurnOnceEveryTwoSeconds) {
    ASSERT_TRUE(WaveScenario::Load({.enemies = 0, .items = 3}));
    auto turns = [](float degrees) {
        for (const WaveItem* item : All<WaveItem>()) {
            const glm::quat q = item->model->localRotation;
            // A turn of `degrees` about y, whatever the body under it does.
            EXPECT_NEAR(std::abs(q.w), std::abs(std::cos(glm::radians(degrees) * 0.5f)), 1e-3f);
            EXPECT_NEAR(std::abs(q.y), std::abs(std::sin(glm::radians(degrees) * 0.5f)), 1e-3f);
        }
    };
    // The spin is made in Start of the first frame, whose time began before it: it turns from the second.
    Engine::RunFrames(31);
    turns(90.0f);
    Engine::RunFrames(30);
    turns(180.0f);
    Engine::RunFrames(60);
    turns(0.0f);
}

// An arena with a bare target for the player, and one enemy per look-around slot beside it.
class WaveEnemyTest : public WaveScenarioTest {
protected:
    // The base set-up comes first because it resets the engine; the builder and the scene have to
    // be made after that.
    void SetUp() override {
        WaveScenarioTest::SetUp();
        // The builder captures this to fill _target, and it runs inside the LoadSceneNow call
        // below, while the fixture is alive.
        SceneManager::RegisterBuilder("wave-enemies", [this](Scene& s) {
            WaveParts::Arena(s);
            GameObject& target = s.CreateObject("Target");
            target.transform().localPosition = {0.0f, 0.9f, -15.0f};
            _target = target.transform();
            for (int32_t slot = 0; slot < WaveEnemy::CheckSlots; ++slot)
                WaveParts::Enemy(s, {-6.0f + 2.0f * float(slot), 0.0f, -10.0f}, slot, target.transform());
        });
        ASSERT_TRUE(SceneManager::LoadSceneNow("wave-enemies"));
    }

    // Points into the scene the builder made. Tests move the target through it to bring it into or
    // out of sight.
    Ref<Transform> _target;
};

TEST_F(WaveEnemyTest, EnemiesInSightChaseOneFrameApartAndGiveUpWhenThePlayerGetsAway) {
    const std::vector<WaveEnemy*> enemies = All<WaveEnemy>();
    ASSERT_EQ(enemies.size(), size_t(WaveEnemy::CheckSlots));
    // Slot s first looks s frames after the start: the crowd's looks are spread over the period.
    for (int32_t frame = 1; frame <= WaveEnemy::CheckSlots; ++frame) {
        Engine::RunFrames(1);
        // After frame 1 only slot 0 chases, after frame 2 slots 0 and 1, and after the last frame
        // of the period all of them.
        for (const WaveEnemy* enemy : enemies)
            EXPECT_EQ(enemy->isChasing(), enemy->checkSlot < frame)
                << "slot " << enemy->checkSlot << ", frame " << frame;
    }
    for (const WaveEnemy* enemy : enemies) {
        const NavMeshAgent& agent = *enemy->GetComponent<NavMeshAgent>();
        EXPECT_EQ(agent.speed, enemy->chaseSpeed);
        const glm::vec3 goal = agent.destination();
        // Height is left out because the target's origin is 0.9 above the ground while the goal
        // lies on the mesh.
        EXPECT_LT(glm::distance(glm::vec2(goal.x, goal.z), glm::vec2(0.0f, -15.0f)), 0.5f);
    }

    // The player runs off past sight; within one period every enemy has turned back to wandering.
    _target->localPosition = {0.0f, 0.9f, 25.0f};
    // A full period gives every slot a look, whichever slot's turn comes first.
    Engine::RunFrames(WaveEnemy::CheckSlots);
    for (const WaveEnemy* enemy : enemies) {
        const NavMeshAgent& agent = *enemy->GetComponent<NavMeshAgent>();
        EXPECT_FALSE(enemy->isChasing());
        // The count goes up when a chase starts, not with each look that still sees the player, so
        // it stays at 1.
        EXPECT_EQ(enemy->chaseCount(), 1);
        EXPECT_EQ(agent.speed, enemy->walkSpeed);
        EXPECT_GT(glm::distance(agent.destination(), glm::vec3(0.0f, 0.0f, -15.0f)), 0.5f);
    }
}

TEST_F(WaveEnemyTest, AWanderingEnemyPicksANewPointOnceWithinThreeUnitsOfItsOwn) {
    _target->localPosition = {0.0f, 0.9f, 28.0f};  // out of everyone's sight
    Engine::RunFrames(1);
    WaveEnemy& enemy = *All<WaveEnemy>().front();
    NavMeshAgent& agent = *enemy.GetComponent<NavMeshAgent>();
    // Send it somewhere just over arrival range, then let it walk: the goal changes once it gets there.
    agent.SetDestination(enemy.transform().position() + glm::vec3(4.0f, 0.0f, 0.0f));
    // Read back from the agent, so that the loop compares like with like even if the agent has
    // adjusted the requested point.
    const glm::vec3 goal = agent.destination();
    int32_t frames = 0;
    // The limit of 120 frames ends the loop if the goal never changes, and the assertion after it
    // then reports that.
    while (agent.destination() == goal && frames < 120) {
        Engine::RunFrames(1);
        ++frames;
    }
    ASSERT_NE(agent.destination(), goal);
    // The extra 0.3 leaves room for the enemy's movement in the frame in which the goal changes.
    EXPECT_LT(glm::distance(enemy.transform().position(), goal), enemy.arrivalRange + 0.3f);
    EXPECT_FALSE(enemy.isChasing());
}

}  // namespace
}  // namespace fw::bench
