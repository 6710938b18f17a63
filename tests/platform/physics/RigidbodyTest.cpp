/*
 * Runs the physics world frame by frame and checks how bodies fall, rest, answer forces, follow
 * their transforms and take up colliders. Frames last 1/60 s and physics steps 0.02 s, so six
 * frames carry five steps and a frame count is not a step count. Tests build a scene, let it run
 * and then read world positions or velocities, with tolerances wherever contacts settle. Exact
 * comparisons are kept for cases where nothing may move or where two runs must agree.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "PhysicsFixture.h"

namespace fw::test {
namespace {

class RigidbodyTest : public PhysicsTest {
protected:
    // A unit box whose body is added after its collider. Its half height makes 0.5 the resting
    // height on the ground, a number many tests below rely on.
    Rigidbody& Crate(const glm::vec3& position) {
        BoxCollider& box = Box("crate", position, glm::vec3(1.0f));
        return box.gameObject().AddComponent<Rigidbody>();
    }
};

TEST_F(RigidbodyTest, ADroppedBodyComesToRestOnTheGround) {
    Ground();
    Rigidbody& crate = Crate({0.0f, 3.0f, 0.0f});
    Engine::RunFrames(60);
    EXPECT_LT(crate.transform().position().y, 3.0f);
    // The fall of 2.5 takes about 0.7 s, so the crate has already landed. These four further
    // seconds are for settling and falling asleep.
    Engine::RunFrames(240);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(crate.velocity()), 0.05f);
    EXPECT_TRUE(crate.IsSleeping());
}

TEST_F(RigidbodyTest, AnUpwardImpulseLiftsItAndGravityBringsItBack) {
    Ground();
    Rigidbody& crate = Crate({0.0f, 0.5f, 0.0f});
    crate.mass = 2.0f;
    Engine::RunFrames(30);
    crate.AddForce({0.0f, 10.0f, 0.0f}, ForceMode::Impulse);
    // Read before another frame runs: an impulse must change the velocity at the call, not at the
    // next step.
    EXPECT_NEAR(crate.velocity().y, 5.0f, 1e-3f);  // impulse / mass
    float highest = 0.0f;
    // The height is sampled every frame because the peak comes about half a second in (5 / 9.81),
    // between the start and the landing. The full two seconds leave time to come down and settle.
    for (int i = 0; i < 120; ++i) {
        Engine::RunFrame(Time::FrameMicros60);
        highest = std::max(highest, crate.transform().position().y);
    }
    // v² / 2g above the resting height.
    EXPECT_NEAR(highest, 0.5f + 25.0f / (2.0f * 9.81f), 0.1f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
}

TEST_F(RigidbodyTest, ForceModesChangeTheVelocityByTheirOwnRule) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one step of 0.02 s, for a push of 10 on a mass of 2
    };
    // In numbers: 0.1, 0.2, 5 and 10. Mass divides only for Force and Impulse, and the step's
    // length multiplies only for Force and Acceleration.
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        // Each mode gets a fresh world, so no velocity carries over from the case before.
        SetUp();
        // Must come after SetUp, which resets Physics.
        Physics::gravity = glm::vec3(0.0f);
        Rigidbody& crate = Crate({0.0f, 5.0f, 0.0f});
        crate.mass = 2.0f;
        crate.angularDrag = 0.0f;
        Engine::RunFrames(2);  // one step: the body is built
        crate.AddForce({10.0f, 0.0f, 0.0f}, c.mode);
        Engine::RunFrames(2);  // one more step
        EXPECT_NEAR(crate.velocity().x, c.expected, 1e-4f) << int(c.mode);
    }
}

TEST_F(RigidbodyTest, AKinematicBodyFollowsItsTransformAndIgnoresForces) {
    Rigidbody& platform = Crate({0.0f, 2.0f, 0.0f});
    platform.isKinematic = true;
    platform.AddForce({0.0f, 100.0f, 0.0f}, ForceMode::Impulse);
    Engine::RunFrames(30);
    // Exact, since neither gravity nor the impulse of 100 may move it at all.
    EXPECT_EQ(platform.transform().position(), glm::vec3(0.0f, 2.0f, 0.0f));
    platform.MovePosition({3.0f, 2.0f, 0.0f});
    Engine::RunFrames(2);
    RaycastHit hit;
    // Asks by ray rather than by transform, which shows that the collider itself has arrived at x
    // = 3.
    ASSERT_TRUE(Physics::Raycast({3.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, hit));
    EXPECT_EQ(&hit.collider->gameObject(), &platform.gameObject());
}

TEST_F(RigidbodyTest, AKinematicBodyMovingIntoADynamicOnePushesIt) {
    Ground();
    Rigidbody& crate = Crate({0.0f, 0.5f, 0.0f});
    Rigidbody& pusher = Crate({-2.0f, 0.5f, 0.0f});
    pusher.isKinematic = true;
    Engine::RunFrames(10);
    for (int i = 0; i < 60; ++i) {
        // Each target is taken from the current position. Moving 0.03 in each of the 50 steps
        // these 60 frames hold brings the pusher's leading face from -1.5 to 0, which leaves a
        // crate that is never entered at 0.5 or beyond.
        pusher.MovePosition(pusher.transform().position() + glm::vec3(0.03f, 0.0f, 0.0f));
        Engine::RunFrame(Time::FrameMicros60);
    }
    EXPECT_GT(crate.transform().position().x, 0.3f);
}

TEST_F(RigidbodyTest, AKinematicBodyTurnedDynamicLandsOnTheKinematicOneBelowIt) {
    Rigidbody& platform = Crate({0.0f, 0.0f, 0.0f});
    platform.isKinematic = true;
    // The platform's top is at 0.5 and the crate's underside at 0.55, a gap of 0.05.
    Rigidbody& crate = Crate({0.0f, 1.05f, 0.0f});
    crate.isKinematic = true;
    Steps(10);
    // The two have been close together for ten steps as kinematic bodies, so their contact has to
    // be taken up after the change. Without it the crate would drop almost 5 in the second that
    // follows.
    crate.isKinematic = false;
    Steps(50);
    EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.05f);
    EXPECT_NEAR(platform.transform().position().y, 0.0f, 1e-4f);
}

TEST_F(RigidbodyTest, BodiesCanBeRemovedAndAddedWhileTheWorldRuns) {
    Ground();
    Rigidbody* crate = &Crate({0.0f, 5.0f, 0.0f});
    // Kept because the crate pointer dangles once the component is destroyed, while the object and
    // its collider live on.
    GameObject& object = crate->gameObject();
    Engine::RunFrames(20);
    DestroyImmediate(crate);
    // After a third of a second the crate is still in the air, at about 4.4, so an unchanged
    // height shows that gravity no longer acts on it.
    const float heldAt = object.transform().position().y;
    Engine::RunFrames(20);
    EXPECT_EQ(object.transform().position().y, heldAt);  // a static collider now

    object.AddComponent<Rigidbody>();
    Engine::RunFrames(240);
    EXPECT_NEAR(object.transform().position().y, 0.5f, 0.02f);
}

TEST_F(RigidbodyTest, AChildGivenABodyOfItsOwnLeavesItsParentsBodyAndFalls) {
    Ground();
    GameObject& holder = Object("holder", {0.0f, 4.0f, 0.0f});
    holder.AddComponent<BoxCollider>();
    holder.AddComponent<Rigidbody>().isKinematic = true;
    GameObject& load = holder.CreateChild("load");
    load.transform().localPosition = {3.0f, 0.0f, 0.0f};
    load.AddComponent<BoxCollider>();
    Engine::RunFrames(30);
    EXPECT_NEAR(load.transform().position().y, 4.0f, 1e-4f);  // carried by the holder

    // From here the load's collider belongs to its own body, although the load is still a child of
    // the holder. The heights compared below are world positions.
    Rigidbody& own = load.AddComponent<Rigidbody>();
    Engine::RunFrames(240);
    EXPECT_NEAR(load.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(holder.transform().position().y, 4.0f, 1e-4f);
    EXPECT_EQ(load.GetComponent<BoxCollider>()->attachedRigidbody(), &own);
}

TEST_F(RigidbodyTest, MovingTheTransformOfADynamicBodyPlacesItThere) {
    Ground();
    Rigidbody& crate = Crate({0.0f, 0.5f, 0.0f});
    Engine::RunFrames(200);
    // The crate has to be asleep first: the point is that moving its transform wakes it, or it
    // would hang at y = 3.
    ASSERT_TRUE(crate.IsSleeping());
    crate.transform().localPosition = {4.0f, 3.0f, 0.0f};
    Engine::RunFrames(240);
    EXPECT_NEAR(crate.transform().position().x, 4.0f, 1e-3f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
}

TEST_F(RigidbodyTest, ChildCollidersAndScaleMakeTheBodysShape) {
    Ground();
    GameObject& body = Object("body", {0.0f, 4.0f, 0.0f});
    body.transform().localScale = glm::vec3(2.0f);
    body.AddComponent<BoxCollider>();  // 2 x 2 x 2 once scaled
    GameObject& leg = body.CreateChild("leg");
    leg.transform().localPosition = {0.0f, -1.0f, 0.0f};  // 2 below the centre in world units
    leg.AddComponent<BoxCollider>().size = {0.5f, 1.0f, 0.5f};
    // Rotation is frozen because the body stands on a leg only 1 wide and could topple, which
    // would change the height. The body comes last and must gather the colliders already on the
    // object and its child.
    body.AddComponent<Rigidbody>().constraints = RigidbodyConstraints::FreezeRotation;
    Engine::RunFrames(300);
    // The leg reaches 3 below the centre (its bottom at -1 - 0.5 local, times 2).
    EXPECT_NEAR(body.transform().position().y, 3.0f, 0.03f);
}

TEST_F(RigidbodyTest, ABodyWithoutGravityFloatsAndDragSlowsIt) {
    Rigidbody& crate = Crate({0.0f, 5.0f, 0.0f});
    crate.useGravity = false;
    crate.drag = 1.0f;
    Engine::RunFrames(2);
    crate.SetVelocity({2.0f, 0.0f, 0.0f});
    Engine::RunFrames(60);  // 50 steps of 0.02 s, each keeping 98%
    // Exact: with gravity off and a sideways velocity, nothing may change the height.
    EXPECT_EQ(crate.transform().position().y, 5.0f);
    // Each step multiplies the velocity by 1 - 1.0 * 0.02. After 50 steps about 36% is left, so
    // roughly 0.73.
    EXPECT_NEAR(crate.velocity().x, 2.0f * std::pow(0.98f, 50.0f), 0.01f);
}

TEST_F(RigidbodyTest, TheSameSceneRunsTheSameWayTwice) {
    auto run = [this] {
        SetUp();
        Ground();
        Rigidbody& crate = Crate({0.0f, 3.0f, 0.0f});
        crate.transform().localRotation = glm::angleAxis(0.7f, glm::normalize(glm::vec3(1.0f, 2.0f, 3.0f)));
        // Off centre above the tilted crate, so that it strikes it within the 1.5 s and the result
        // depends on contacts as well as free fall.
        Crate({0.3f, 5.0f, 0.2f});
        Engine::RunFrames(90);
        // Returned by value, since the next run loads a new scene.
        return std::pair{crate.transform().position(), crate.transform().rotation()};
    };
    const auto first = run();
    const auto second = run();
    // Compared without tolerance: state left over from the first run, or an order that varies,
    // would show in the last digits.
    EXPECT_EQ(first.first, second.first);
    EXPECT_EQ(first.second, second.second);
}

}  // namespace
}  // namespace fw::test

namespace fw::test {
namespace {

// The world keeps each collider's body between steps; whatever changes the answer shows at once.
TEST_F(RigidbodyTest, AColliderBelongsToTheBodyAboveItAsSoonAsItsHierarchyChanges) {
    Physics::gravity = glm::vec3(0.0f);
    Rigidbody& first = Object("first", {0.0f, 0.0f, 0.0f}).AddComponent<Rigidbody>();
    Rigidbody& second = Object("second", {5.0f, 0.0f, 0.0f}).AddComponent<Rigidbody>();
    GameObject& part = first.gameObject().CreateChild("part");
    auto& box = part.AddComponent<BoxCollider>();
    Engine::RunFrames(2);
    EXPECT_EQ(box.attachedRigidbody(), &first);
    part.transform().SetParent(&second.transform());
    // Asked with no frame between, so an answer remembered from the last step must already have
    // been dropped.
    EXPECT_EQ(box.attachedRigidbody(), &second);
    Engine::RunFrames(2);
    EXPECT_EQ(box.attachedRigidbody(), &second);
    // Only the body component goes. The part stays a child of that object, with no body left on it
    // or above it.
    DestroyImmediate(&second);
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
    // A body on the collider's own object is found at once as well, before any step has run.
    Rigidbody& own = part.AddComponent<Rigidbody>();
    EXPECT_EQ(box.attachedRigidbody(), &own);
}

}  // namespace
}  // namespace fw::test
