/*
 * Moves a capsule against floors, walls, ledges and ramps, and checks where it stops and what
 * isGrounded() and the collision flags say. Character() places it, and then a test either calls
 * Move once or uses Walk, which pairs each Move with an engine frame. Heights are compared through
 * Feet(), which should read the ground height plus skinWidth when the capsule stands. Tests with
 * several cases call SetUp() again before they build each one.
 */
#include "platform/physics/CharacterController.h"

#include "PhysicsFixture.h"
#include "platform/physics/MeshCollider.h"

namespace fw::test {
namespace {

class CharacterControllerTest : public PhysicsTest {
protected:
    // A capsule of radius 0.5 and height 2 whose centre is the object's position: feet at y - 1.
    CharacterController& Character(const glm::vec3& position) {
        return Object("character", position).AddComponent<CharacterController>();
    }
    // Walks `frames` frames of 1/60 s with the given horizontal velocity and a push down.
    void Walk(CharacterController& c, const glm::vec3& velocity, int frames) {
        for (int i = 0; i < frames; ++i) {
            // Move takes a distance and not a speed, hence the division by 60. The 0.2 down in
            // each frame keeps the capsule pressed to the ground, so that isGrounded() holds while
            // it walks.
            c.Move(velocity / 60.0f + glm::vec3(0.0f, -0.2f, 0.0f));
            Engine::RunFrame(Time::FrameMicros60);
        }
    }
    float Feet(const CharacterController& c) const { return c.transform().position().y - 1.0f; }
};

TEST_F(CharacterControllerTest, ItFallsOntoTheGroundAndStandsThereGrounded) {
    for (const bool meshGround : {false, true}) {
        SetUp();
        if (meshGround) {
            auto& floor = Object("floor", glm::vec3(0.0f)).AddComponent<MeshCollider>();
            // Both triangles are wound so that the cross product of their edges points up, towards
            // the falling capsule.
            floor.vertices = {{-20.0f, 0.0f, -20.0f}, {-20.0f, 0.0f, 20.0f}, {20.0f, 0.0f, 20.0f}, {20.0f, 0.0f, -20.0f}};
            floor.indices = {0, 1, 2, 0, 2, 3};
        } else {
            Ground();
        }
        CharacterController& c = Character({0.0f, 5.0f, 0.0f});
        EXPECT_FALSE(c.isGrounded());
        // The free mover pushes down by the whole gravity in one frame: no falling through.
        const CollisionFlags flags = c.Move({0.0f, -9.81f, 0.0f});
        EXPECT_TRUE(HasAny(flags, CollisionFlags::Below)) << meshGround;
        EXPECT_TRUE(c.isGrounded()) << meshGround;
        EXPECT_NEAR(Feet(c), c.skinWidth, 0.01f) << meshGround;
        // Standing still keeps it grounded: the ground is within its skin.
        c.Move(glm::vec3(0.0f));
        EXPECT_TRUE(c.isGrounded()) << meshGround;
        EXPECT_NEAR(Feet(c), c.skinWidth, 0.01f) << meshGround;
        Walk(c, {2.0f, 0.0f, 0.0f}, 30);
        EXPECT_TRUE(c.isGrounded()) << meshGround;
        // 30 frames of 2/60 make 1 unit.
        EXPECT_NEAR(c.transform().position().x, 1.0f, 0.01f) << meshGround;
    }
}

TEST_F(CharacterControllerTest, ItSlidesAlongAWallItWalksInto) {
    Ground();
    Box("wall", {0.0f, 1.0f, 2.0f}, {20.0f, 2.0f, 0.2f});
    CharacterController& c = Character({0.0f, 1.05f, 0.0f});
    // In the open this walk would end at x = 3, z = 3. The wall's near face is at 1.9, and the
    // radius 0.5 holds the centre back at 1.4.
    Walk(c, {3.0f, 0.0f, 3.0f}, 60);
    const glm::vec3 p = c.transform().position();
    EXPECT_LE(p.z, 2.0f - 0.1f - 0.5f + 1e-3f);  // against the wall's near face
    EXPECT_GT(p.z, 1.3f);
    EXPECT_GT(p.x, 2.5f);  // kept going along it, little slower than free walking
    EXPECT_TRUE(HasAny(c.collisionFlags(), CollisionFlags::Sides));
    EXPECT_TRUE(c.isGrounded());
}

TEST_F(CharacterControllerTest, ItClimbsALedgeBelowTheStepOffsetAndNotATallerOne) {
    struct Case {
        float ledge;
        bool climbs;
    };
    // The cases rely on the default stepOffset, which must lie between 0.2 and 0.6. The ledge
    // starts at z = 2, so a blocked capsule stays below 1.5, while a climbing one gets close to
    // the 3 of a free walk.
    for (const Case& c : {Case{0.2f, true}, Case{0.6f, false}, Case{1.0f, false}}) {
        SetUp();
        Ground();
        Box("ledge", {0.0f, c.ledge * 0.5f, 3.0f}, {10.0f, c.ledge, 2.0f});
        CharacterController& character = Character({0.0f, 1.05f, 0.0f});
        Walk(character, {0.0f, 0.0f, 3.0f}, 60);
        if (c.climbs) {
            EXPECT_GT(character.transform().position().z, 2.5f) << c.ledge;
            EXPECT_NEAR(Feet(character), c.ledge + character.skinWidth, 0.02f) << c.ledge;
        } else {
            EXPECT_LT(character.transform().position().z, 2.0f - 0.5f + 1e-3f) << c.ledge;
            EXPECT_NEAR(Feet(character), character.skinWidth, 0.02f) << c.ledge;
        }
        EXPECT_TRUE(character.isGrounded()) << c.ledge;
    }
}

TEST_F(CharacterControllerTest, AFastMoveDoesNotTunnelThroughAThinWall) {
    Ground();
    Box("wall", {0.0f, 1.0f, 1.0f}, {10.0f, 2.0f, 0.02f});
    CharacterController& c = Character({0.0f, 1.05f, 0.0f});
    c.Move({0.0f, -0.1f, 30.0f});
    // The wall is 0.02 thick and the move 30 long, so a test of the end position alone would miss
    // it.
    EXPECT_LT(c.transform().position().z, 1.0f - 0.5f);
    EXPECT_TRUE(HasAny(c.collisionFlags(), CollisionFlags::Sides));
}

TEST_F(CharacterControllerTest, MovingTheTransformDirectlyReplacesIt) {
    Ground();
    Box("table", {10.0f, 0.5f, 0.0f}, {2.0f, 1.0f, 2.0f});
    CharacterController& c = Character({0.0f, 1.05f, 0.0f});
    c.Move({0.0f, -1.0f, 0.0f});
    c.transform().localPosition = {10.0f, 3.0f, 0.0f};  // a tween put it above the table
    Engine::RunFrames(3);
    c.Move({0.0f, -9.81f, 0.0f});
    // The table's top is at 1. A controller that still moved from its own old place would land on
    // the ground at 0 instead.
    EXPECT_NEAR(Feet(c), 1.0f + c.skinWidth, 0.01f);
    EXPECT_TRUE(c.isGrounded());
}

TEST_F(CharacterControllerTest, ItWalksUpAWalkableSlopeButNotASteepOne) {
    for (const float degrees : {30.0f, 60.0f}) {
        SetUp();
        Ground();
        // A long ramp rising towards +z, its lower edge buried at z = 2.
        BoxCollider& ramp = Box("ramp", {0.0f, 0.0f, 2.0f}, {10.0f, 0.2f, 20.0f});
        // A negative angle about x lifts the +z end. The centre is then put half the length, 10,
        // along the turned axis, so that the lower end stays at z = 2.
        ramp.transform().localRotation = glm::angleAxis(glm::radians(-degrees), glm::vec3(1.0f, 0.0f, 0.0f));
        ramp.transform().localPosition =
            glm::vec3(0.0f, 0.0f, 2.0f) + ramp.transform().localRotation * glm::vec3(0.0f, 0.0f, 10.0f);
        CharacterController& c = Character({0.0f, 1.05f, 0.0f});
        Walk(c, {0.0f, 0.0f, 3.0f}, 90);
        // The default slopeLimit has to lie between 30 and 60 for both branches to run. A free
        // walk covers 4.5, about 2.5 of it past the ramp's foot, which at 30 degrees is a rise of
        // roughly 1.4.
        if (degrees < c.slopeLimit) {
            EXPECT_GT(Feet(c), 1.0f) << degrees;
        } else {
            EXPECT_LT(Feet(c), 0.5f) << degrees;
        }
    }
}

TEST_F(CharacterControllerTest, VelocityIsTheDistanceMovedPerSecond) {
    Ground();
    CharacterController& c = Character({0.0f, 1.05f, 0.0f});
    // Gives deltaTime() the length of a real frame before it is used as a divisor; 0.05 in 1/60 s
    // is a speed of about 3.
    Engine::RunFrame(Time::FrameMicros60);
    c.Move({0.05f, 0.0f, 0.0f});
    EXPECT_NEAR(c.velocity().x, 0.05f / Time::deltaTime(), 0.01f);
}

}  // namespace
}  // namespace fw::test
