/*
 * Fills a detached template with colliders, a body and a character controller, instantiates it,
 * and compares the copy field by field with what was set. Two rays then tell the copy, which must
 * be in the physics world, from the template, which must not.
 */
#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"

namespace fw::test {
namespace {

using PhysicsInstantiateTest = PhysicsTest;

TEST_F(PhysicsInstantiateTest, ACopyOfATemplateCarriesEveryPhysicsFieldAndJoinsTheWorld) {
    auto prototype = GameObject::CreateDetached("item");
    auto& box = prototype->AddComponent<BoxCollider>();
    // A field shows that it was copied only if its value here differs from the default, so a field
    // added to this test needs an unusual value too.
    box.size = {2.0f, 3.0f, 4.0f};
    box.center = {0.0f, 1.0f, 0.0f};
    box.isTrigger = true;
    prototype->AddComponent<SphereCollider>().radius = 0.25f;
    auto& capsule = prototype->AddComponent<CapsuleCollider>();
    capsule.height = 3.0f;
    capsule.direction = 2;
    auto& mesh = prototype->AddComponent<MeshCollider>();
    mesh.vertices = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    mesh.indices = {0, 2, 1};
    auto& body = prototype->AddComponent<Rigidbody>();
    body.mass = 3.0f;
    body.isKinematic = true;
    body.useGravity = false;
    body.constraints = RigidbodyConstraints::FreezeRotation;
    auto& controller = prototype->AddComponent<CharacterController>();
    controller.stepOffset = 0.5f;
    controller.slopeLimit = 30.0f;

    // The copy is put 5 along x so that a ray can meet it without passing the template's place at
    // the origin.
    GameObject& copy = Instantiate(*prototype, glm::vec3(5.0f, 0.0f, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(copy.GetComponent<BoxCollider>()->size, box.size);
    EXPECT_EQ(copy.GetComponent<BoxCollider>()->center, box.center);
    EXPECT_TRUE(copy.GetComponent<BoxCollider>()->isTrigger);
    EXPECT_EQ(copy.GetComponent<SphereCollider>()->radius, 0.25f);
    EXPECT_EQ(copy.GetComponent<CapsuleCollider>()->height, 3.0f);
    EXPECT_EQ(copy.GetComponent<CapsuleCollider>()->direction, 2);
    EXPECT_EQ(copy.GetComponent<MeshCollider>()->vertices, mesh.vertices);
    EXPECT_EQ(copy.GetComponent<MeshCollider>()->indices, mesh.indices);
    EXPECT_EQ(copy.GetComponent<Rigidbody>()->mass, 3.0f);
    EXPECT_TRUE(copy.GetComponent<Rigidbody>()->isKinematic);
    EXPECT_FALSE(copy.GetComponent<Rigidbody>()->useGravity);
    EXPECT_EQ(copy.GetComponent<Rigidbody>()->constraints, RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(copy.GetComponent<CharacterController>()->stepOffset, 0.5f);
    EXPECT_EQ(copy.GetComponent<CharacterController>()->slopeLimit, 30.0f);

    RaycastHit hit;  // the template itself stays out of the world; the copy is in it
    ASSERT_TRUE(Physics::Raycast({5.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 1.0f}, 20.0f, hit));
    // Several colliders of the copy lie around this ray, so the object is compared and not one
    // collider. Its box spans x 4 to 6 and z -2 to 2, within the ray's reach of 20.
    EXPECT_EQ(&hit.collider->gameObject(), &copy);
    // A template that had joined the world would be hit here, while the copy's box only begins at
    // x = 4.
    EXPECT_FALSE(Physics::Raycast({0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 1.0f}, 20.0f, hit));
}

}  // namespace
}  // namespace fw::test
