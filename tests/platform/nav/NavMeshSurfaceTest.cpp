/*
 * Drives NavMeshSurface through whole scenes: a registered builder creates colliders and a
 * surface, loading makes that scene the active one, and a frame gives the surface its chance to
 * bake. The tests then read the global NavMesh, the surface's own results and the log, and let one
 * agent walk the mesh. The engine and the NavMesh are global state, so the fixture resets both
 * before and after each test.
 */
#include <gtest/gtest.h>

#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/object/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {

// position is the centre of the box and size its full edge lengths: a floor at y = -0.5 with
// height 1 has its top at -0.5 + 0.5 = 0.
fw::GameObject& AddBox(fw::Scene& scene, const char* name, const glm::vec3& position, const glm::vec3& size,
                       fw::Transform* parent = nullptr) {
    fw::GameObject& object = scene.CreateObject(name, parent);
    object.transform().SetPosition(position);
    object.AddComponent<fw::BoxCollider>().size = size;
    return object;
}

// A 40 x 40 floor (top at y = 0) with a box obstacle 2 wide and 10 long across the x axis.
void BuildLevel(fw::Scene& scene) {
    AddBox(scene, "Floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    AddBox(scene, "Obstacle", {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 10.0f});
    scene.CreateObject("Navigation").AddComponent<fw::NavMeshSurface>();
}

class NavMeshSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        fw::Engine::Reset();
        fw::NavMesh::Clear();
    }
    void TearDown() override {
        fw::Engine::Reset();
        fw::NavMesh::Clear();
    }
};

TEST_F(NavMeshSurfaceTest, SceneBakesWhenItStartsAndAgentsWalkAroundTheObstacle) {
    fw::SceneManager::RegisterBuilder("nav-level", [](fw::Scene& scene) {
        BuildLevel(scene);
        fw::GameObject& walker = scene.CreateObject("Walker");
        walker.transform().SetPosition({-6.0f, 0.0f, 0.0f});
        walker.AddComponent<fw::NavMeshAgent>().stoppingDistance = 0.5f;
    });
    ASSERT_TRUE(fw::SceneManager::LoadSceneNow("nav-level"));
    fw::Scene& scene = *fw::SceneManager::ActiveScene();
    auto& agent = *scene.Find("Walker")->GetComponent<fw::NavMeshAgent>();
    const glm::vec3 target{6.0f, 0.0f, 0.0f};
    // No frame has run yet. The agent must accept the target now and hold on to it until it can
    // walk, because the test never sets it again.
    EXPECT_TRUE(agent.SetDestination(target));

    fw::Engine::RunFrames(1);
    ASSERT_TRUE(fw::NavMesh::IsBaked());
    auto& surface = *scene.Find("Navigation")->GetComponent<fw::NavMeshSurface>();
    EXPECT_GT(surface.polygonCount(), 0);
    EXPECT_TRUE(surface.lastError().empty());

    bool arrived = false;
    bool enteredObstacle = false;
    // At most 60 * 15 = 900 frames, so an agent that gets stuck fails the check below instead of
    // looping forever.
    for (int frame = 0; frame < 60 * 15 && !arrived; ++frame) {
        fw::Engine::RunFrames(1);
        const glm::vec3 p = agent.transform().position();
        // The limits are half the obstacle's size, 2 / 2 = 1 in x and 10 / 2 = 5 in z. The flag
        // stays set once raised, so a single frame inside is enough to fail.
        enteredObstacle = enteredObstacle || (std::abs(p.x) < 1.0f && std::abs(p.z) < 5.0f);
        arrived = glm::distance(p, target) <= agent.stoppingDistance;
    }
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(enteredObstacle);

    // Switching the surface off takes its mesh away; on again, it bakes again.
    surface.SetEnabled(false);
    EXPECT_FALSE(fw::NavMesh::IsBaked());
    // No frame runs between either switch and its check, so both the removal and the new bake have
    // to finish inside SetEnabled.
    surface.SetEnabled(true);
    EXPECT_TRUE(fw::NavMesh::IsBaked());

    fw::SceneManager::RegisterBuilder("nav-empty", [](fw::Scene&) {});
    fw::SceneManager::LoadScene("nav-empty");
    // LoadScene only queues the change. The old scene, and its mesh with it, goes when this frame
    // ends.
    fw::Engine::RunFrames(1);
    EXPECT_FALSE(fw::NavMesh::IsBaked());
}

TEST_F(NavMeshSurfaceTest, OnlyStaticSolidCollidersInTheLayerMaskAreBaked) {
    constexpr int32_t HiddenLayer = 8;
    fw::SceneManager::RegisterBuilder("nav-filter", [](fw::Scene& scene) {
        AddBox(scene, "Floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
        fw::GameObject& quad = scene.CreateObject("Ramp");
        auto& mesh = quad.AddComponent<fw::MeshCollider>();
        mesh.vertices = {{0, 1, 0}, {0, 1, 1}, {1, 1, 0}};
        mesh.indices = {0, 1, 2};

        // The boxes from here to "Hidden" each miss one condition for baking. A filter that let
        // one through would add 12 triangles to the total, so 13 would become 25.
        AddBox(scene, "Trigger", {3, 1, 3}, {1, 1, 1}).GetComponent<fw::BoxCollider>()->isTrigger = true;
        AddBox(scene, "Crate", {4, 1, 4}, {1, 1, 1}).AddComponent<fw::Rigidbody>();
        fw::GameObject& cart = scene.CreateObject("Cart");
        cart.AddComponent<fw::Rigidbody>().isKinematic = true;
        // The wheel has no Rigidbody of its own. The one on its parent is enough to make it count
        // as moving, even though that body is kinematic.
        AddBox(scene, "Wheel", {5, 1, 5}, {1, 1, 1}, &cart.transform());
        AddBox(scene, "Switched off", {6, 1, 6}, {1, 1, 1}).GetComponent<fw::BoxCollider>()->SetEnabled(false);
        AddBox(scene, "Inactive", {7, 1, 7}, {1, 1, 1}).SetActive(false);
        AddBox(scene, "Hidden", {8, 1, 8}, {1, 1, 1}).layer = HiddenLayer;
        // The ball is static, solid and on a layer that the mask keeps, yet the expected total has
        // no triangles for it: a sphere collider adds nothing to the geometry.
        scene.CreateObject("Ball").AddComponent<fw::SphereCollider>();

        // Clears bit 8 alone: 1 << 8 is 256 and its complement is -257, which leaves the other 31
        // layers in the mask.
        scene.CreateObject("Navigation").AddComponent<fw::NavMeshSurface>().layerMask =
            ~int32_t(uint32_t(1) << HiddenLayer);
    });
    ASSERT_TRUE(fw::SceneManager::LoadSceneNow("nav-filter"));
    const auto& surface = *fw::SceneManager::ActiveScene()->Find("Navigation")->GetComponent<fw::NavMeshSurface>();
    // The floor's 12 triangles and the mesh's one.
    EXPECT_EQ(surface.CollectGeometry().TriangleCount(), 13);
}

TEST_F(NavMeshSurfaceTest, SceneWithoutGeometryReportsTheFailedStep) {
    fw::SceneManager::RegisterBuilder("nav-bare", [](fw::Scene& scene) {
        scene.CreateObject("Navigation").AddComponent<fw::NavMeshSurface>();
    });
    ASSERT_TRUE(fw::SceneManager::LoadSceneNow("nav-bare"));
    // Capturing starts after the load, so the messages checked below must come from the frame and
    // not from loading the scene.
    fw::LogCapture log;
    fw::Engine::RunFrames(1);
    EXPECT_FALSE(fw::NavMesh::IsBaked());
    EXPECT_TRUE(log.Contains("NavMeshSurface on 'Navigation'"));
    EXPECT_TRUE(log.Contains("step 1 (rasterise)"));
    const auto& surface = *fw::SceneManager::ActiveScene()->Find("Navigation")->GetComponent<fw::NavMeshSurface>();
    // The log names the object and the step, while lastError keeps the reason for code that asks
    // the surface itself.
    EXPECT_NE(surface.lastError().find("no triangles"), std::string::npos);
    EXPECT_EQ(surface.polygonCount(), 0);
}

}  // namespace
