/*
 * Checks the matrix of layers that ignore each other wherever it takes effect: trigger pairs,
 * falling bodies, character controllers, and scene files that load and save it. Names and matrix
 * are reached through static functions of Layers and belong to no scene, so a change made in one
 * place holds for every object. The tests set pairs, run steps or frames, and then read positions
 * or the events that each TriggerLog has gathered. The scene file tests go through LoadSceneText
 * and look at Layers or at the reported problems.
 */
#include <string>

#include "PhysicsFixture.h"
#include "platform/app/Engine.h"
#include "platform/assets/AssetProblem.h"
#include "platform/assets/AssetWriter.h"
#include "platform/assets/SceneFile.h"
#include "platform/object/Layers.h"

namespace fw::test {
namespace {

// A layer is a bit of a 32-bit mask, so its number must be from 0 to 31.
constexpr int32_t EnemyLayer = 8;
constexpr int32_t GhostLayer = 9;

class LayerMatrixTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // An engine reset drops layer names, as a test below shows, so they have to be given after
        // the base set-up.
        Layers::SetName(EnemyLayer, "Enemy");
        Layers::SetName(GhostLayer, "Ghost");
    }
    void TearDown() override {
        PhysicsTest::TearDown();
        Layers::ResetNames();
    }

    // A kinematic body with a trigger sphere, as a crowd's enemies see around them.
    GameObject& Enemy(const std::string& name, const glm::vec3& position, int32_t layer = EnemyLayer) {
        GameObject& go = Object(name, position);
        // The layer is set before the collider is added, so the sphere never exists on the default
        // layer.
        go.layer = layer;
        go.AddComponent<Rigidbody>().isKinematic = true;
        auto& sight = go.AddComponent<SphereCollider>();
        sight.isTrigger = true;
        sight.radius = 1.0f;
        // Events are logged under the other object's name, so objects that meet need different
        // names.
        go.AddComponent<TriggerLog>();
        return go;
    }
    static TriggerLog& Log(GameObject& go) { return *go.GetComponent<TriggerLog>(); }
};

TEST_F(LayerMatrixTest, ALayerThatDoesNotMeetItselfMakesNoTriggerPairsWithinItButStillMeetsTheOthers) {
    Layers::IgnoreCollision(EnemyLayer, EnemyLayer);
    EXPECT_TRUE(Layers::GetIgnoreCollision(EnemyLayer, EnemyLayer));
    EXPECT_FALSE(Layers::GetIgnoreCollision(EnemyLayer, 0));
    GameObject& a = Enemy("a", {0.0f, 0.0f, 0.0f});
    GameObject& b = Enemy("b", {0.5f, 0.0f, 0.0f});
    GameObject& player = Enemy("player", {-0.5f, 0.0f, 0.0f}, 0);
    // With radius 1 and centres at most 1 apart, all three spheres overlap; an event can be absent
    // only because of the matrix.
    Steps(5);
    EXPECT_EQ(Log(a).Count("enter b"), 0);
    EXPECT_EQ(Log(b).Count("enter a"), 0);
    EXPECT_EQ(Log(a).Count("enter player"), 1);
    EXPECT_EQ(Log(b).Count("enter player"), 1);
    EXPECT_EQ(Log(player).Count("enter a"), 1);

    // Changed while they overlap: the pair ends at the next step and starts again once they meet.
    Layers::IgnoreCollision(EnemyLayer, 0);
    Steps(1);
    // The spheres have not moved: the exit comes from the matrix alone, and both sides of the pair
    // are told.
    EXPECT_EQ(Log(a).Count("exit player"), 1);
    EXPECT_EQ(Log(player).Count("exit b"), 1);
    Layers::IgnoreCollision(EnemyLayer, 0, false);
    Layers::IgnoreCollision(EnemyLayer, EnemyLayer, false);
    Steps(1);
    // The log keeps its earlier entries, so the second meeting makes 2, while a and b meet here
    // for the first time.
    EXPECT_EQ(Log(a).Count("enter player"), 2);
    EXPECT_EQ(Log(a).Count("enter b"), 1);

    // Moving an object to another layer counts as much.
    b.layer = GhostLayer;
    Layers::IgnoreCollision(GhostLayer, EnemyLayer);
    Steps(1);
    EXPECT_EQ(Log(a).Count("exit b"), 1);
    // Only the pair of a and b ends. The player has stayed with both through the same steps, so
    // equal counts show that the change of layer did not interrupt b's pair with it.
    EXPECT_EQ(Log(b).Count("stay player"), Log(a).Count("stay player"));
}

TEST_F(LayerMatrixTest, BodiesFallThroughWhatTheirLayerDoesNotMeetAndEachColliderOfABodyMeetsByItsOwnLayer) {
    Ground();
    Layers::IgnoreCollision(GhostLayer, 0);
    BoxCollider& ghost = Box("ghost", {-2.0f, 2.0f, 0.0f}, glm::vec3(1.0f));
    ghost.gameObject().layer = GhostLayer;
    ghost.gameObject().AddComponent<Rigidbody>();
    // A crate whose lower half is a ghost: it rests on its Default half, the ghost half sunk in the floor.
    BoxCollider& crate = Box("crate", {2.0f, 2.0f, 0.0f}, glm::vec3(1.0f));
    crate.gameObject().AddComponent<Rigidbody>();
    GameObject& keel = crate.gameObject().CreateChild("keel");
    keel.layer = GhostLayer;
    // The keel spans 0.5 to 1 below the crate's centre, right under its bottom face. It has no
    // Rigidbody of its own and so moves with the crate's body.
    keel.transform().localPosition = {0.0f, -0.75f, 0.0f};
    keel.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    Engine::RunFrames(120);
    EXPECT_LT(ghost.transform().position().y, -3.0f);
    // A unit crate on the floor has its centre at 0.5; if the keel met the floor too, it would
    // stop at 1.
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
}

TEST_F(LayerMatrixTest, ACharacterControllerWalksThroughAWallItsLayerDoesNotMeet) {
    Ground();
    BoxCollider& wall = Box("wall", {1.5f, 1.0f, 0.0f}, {0.5f, 2.0f, 4.0f});
    auto walk = [&](int32_t wallLayer) {
        wall.gameObject().layer = wallLayer;
        GameObject& player = Object("player", {0.0f, 1.05f, 0.0f});
        player.layer = EnemyLayer;
        auto& controller = player.AddComponent<CharacterController>();
        for (int i = 0; i < 60; ++i) {
            controller.Move({3.0f / 60.0f, -0.1f, 0.0f});
            Engine::RunFrame(Time::FrameMicros60);
        }
        const float x = player.transform().position().x;
        // The player is removed at once so that it cannot stand in the way of the next walk, and
        // its x is read before that because it is gone afterwards.
        DestroyImmediate(&player);
        return x;
    };
    Layers::IgnoreCollision(EnemyLayer, GhostLayer);
    // The wall's near face is at 1.25, which stops a capsule of radius 0.5 near 0.75. Unhindered,
    // 60 moves of 0.05 reach 3.
    EXPECT_LT(walk(0), 1.0f);
    EXPECT_GT(walk(GhostLayer), 2.5f);
}

TEST_F(LayerMatrixTest, ASceneFileGivesTheWholeMatrixByLayerNameOrNumberAndSavesItBack) {
    Layers::IgnoreCollision(0, 0);  // left from before: a file's matrix replaces it
    // The pairs use the name Monster before the text has given it to layer 8, so names have to be
    // applied before pairs are resolved, whatever their order in the file.
    const std::string text = R"({"kind": "scene",
        "settings": {"ignoreCollisions": [["Monster", "Monster"], [9, "Default"]], "layers": {"8": "Monster"}},
        "objects": []})";
    Scene built("built");
    const AssetProblems problems = LoadSceneText(text, "scenes/matrix.json", built);
    ASSERT_TRUE(problems.empty()) << JoinProblems(problems);
    EXPECT_TRUE(Layers::GetIgnoreCollision(8, 8));
    // Written as 9 with Default and asked the other way round: a pair has no direction.
    EXPECT_TRUE(Layers::GetIgnoreCollision(0, 9));
    EXPECT_FALSE(Layers::GetIgnoreCollision(0, 0));
    EXPECT_FALSE(Layers::GetIgnoreCollision(8, 9));
    // A set bit means that the layers meet, so only bit 8 is clear, which is -257 as a signed
    // number.
    EXPECT_EQ(Layers::CollisionMask(8), int32_t(~(uint32_t(1) << 8)));

    const Json saved = SaveScene(built)["settings"]["ignoreCollisions"];
    // Each pair is saved once, lower layer first, by name if the layer has one. Layer 9 comes out
    // as a number although SetUp named it Ghost, so a file's names replace the earlier ones.
    EXPECT_EQ(saved, Json::parse(R"([["Default", 9], ["Monster", "Monster"]])"));
}

TEST_F(LayerMatrixTest, AnEngineResetPutsTheNamesAndTheMatrixOfASceneFileBack) {
    const std::string text = R"({"kind": "scene",
        "settings": {"ignoreCollisions": [["Monster", "Monster"]], "layers": {"10": "Monster"}}, "objects": []})";
    Scene built("built");
    ASSERT_TRUE(LoadSceneText(text, "scenes/matrix.json", built).empty());
    ASSERT_EQ(Layers::NameToLayer("Monster"), 10);
    Engine::Reset();
    // -1 and the empty string are the answers for an unknown name and an unnamed layer; Default is
    // built in and survives the reset.
    EXPECT_EQ(Layers::NameToLayer("Monster"), -1);
    EXPECT_EQ(Layers::LayerToName(10), "");
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_FALSE(Layers::GetIgnoreCollision(10, 10));
}

TEST_F(LayerMatrixTest, AWrongPairInASceneFileIsReportedWithItsPointer) {
    struct Case {
        const char* settings;
        const char* problem;
    };
    // Each problem gives the file, then a pointer to the value, then the message: /0/1 is the
    // second layer of the first pair. The number 32 is the first one past the valid range.
    const Case cases[] = {
        {R"({"ignoreCollisions": {"Enemy": "Enemy"}})", "scenes/bad.json:/settings/ignoreCollisions: expected a list"},
        {R"({"ignoreCollisions": [["Enemy"]]})", "scenes/bad.json:/settings/ignoreCollisions/0: expected a pair"},
        {R"({"ignoreCollisions": [["Enemy", "Nobody"]]})", "scenes/bad.json:/settings/ignoreCollisions/0/1: no layer named 'Nobody'"},
        {R"({"ignoreCollisions": [[32, 0]]})", "scenes/bad.json:/settings/ignoreCollisions/0/0: expected a layer name or a number"},
    };
    for (const Case& c : cases) {
        Scene built("built");
        const std::string text = std::string(R"({"kind": "scene", "objects": [], "settings": )") + c.settings + "}";
        const std::string problems = JoinProblems(LoadSceneText(text, "scenes/bad.json", built));
        // Searches for the text instead of comparing the whole, so further problems in the same
        // report do not matter.
        EXPECT_NE(problems.find(c.problem), std::string::npos) << problems;
    }
}

}  // namespace
}  // namespace fw::test
