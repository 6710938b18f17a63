/*
 * Builds small scenes of colliders and asks the physics world about them by ray, sphere overlap,
 * sphere sweep and closest point, comparing the answers with distances worked out by hand. Apart
 * from the moved-body test, which runs one step first, the tests query straight after creating or
 * changing objects, so a query must itself take in the scene as it stands. Most answers are turned
 * into lists of object names, which makes the order of the results part of what is checked.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <functional>

#include "PhysicsFixture.h"
#include "platform/object/Layers.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"

namespace fw::test {
namespace {

class PhysicsQueryTest : public PhysicsTest {
protected:
    // Layer names go back to their defaults here so that a name given in one test cannot reach the
    // next. The base call has to stay, because this override replaces the teardown that resets
    // Engine and Physics.
    void TearDown() override {
        Layers::ResetNames();
        PhysicsTest::TearDown();
    }
    // Order and duplicates are kept, so comparing the result checks how many colliders came back
    // and in what order, not just which.
    static std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
        std::vector<std::string> out;
        for (Collider* c : colliders) out.push_back(c->gameObject().name);
        return out;
    }
    static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const RaycastHit& h : hits) out.push_back(h.collider->gameObject().name);
        return out;
    }
};

TEST_F(PhysicsQueryTest, ARayFindsTheNearestSolidColliderSkippingTriggersUnlessAsked) {
    Box("near", {0.0f, 0.0f, 5.0f}, glm::vec3(1.0f));
    Box("far", {0.0f, 0.0f, 10.0f}, glm::vec3(1.0f));
    Box("zone", {0.0f, 0.0f, 2.0f}, glm::vec3(1.0f), true);

    RaycastHit hit;
    // The direction has length 2 on purpose: the distance must still come back as 4.5 world units,
    // not as 2.25 lengths of the vector.
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0.0f), {0.0f, 0.0f, 2.0f}, 100.0f, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

    ASSERT_TRUE(Physics::Raycast(glm::vec3(0.0f), {0.0f, 0.0f, 1.0f}, 100.0f, hit, Layers::AllMask,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider->gameObject().name, "zone");
    // The near face is at 4.5, past the limit of 4. The zone at 1.5 is within reach but is a
    // trigger, so the default filter leaves it out.
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0.0f), {0.0f, 0.0f, 1.0f}, 4.0f, hit));  // too short
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0.0f), glm::vec3(0.0f), 100.0f, hit));  // no direction

    EXPECT_EQ(Names(Physics::RaycastAll(glm::vec3(0.0f), {0.0f, 0.0f, 1.0f})), (std::vector<std::string>{"near", "far"}));
}

TEST_F(PhysicsQueryTest, QueriesRespectLayerMasks) {
    Layers::SetName(8, "Enemy");
    BoxCollider& enemy = Box("enemy", {0.0f, 0.0f, 5.0f}, glm::vec3(1.0f));
    enemy.gameObject().layer = 8;
    Box("crate", {0.0f, 0.0f, 8.0f}, glm::vec3(1.0f));

    RaycastHit hit;
    // The inverted mask takes every layer but 8, so the ray passes through the enemy's face at 4.5
    // and reports the crate behind it.
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0.0f), {0.0f, 0.0f, 1.0f}, 100.0f, hit, ~Layers::GetMask("Enemy")));
    EXPECT_EQ(hit.collider->gameObject().name, "crate");
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0.0f), {0.0f, 0.0f, 1.0f}, 100.0f, hit, Layers::GetMask("Enemy")));
    EXPECT_EQ(hit.collider->gameObject().name, "enemy");
    // The sphere spans z from 3.5 to 9.5 and touches both boxes, so only the mask can keep the
    // crate out.
    EXPECT_EQ(Names(Physics::OverlapSphere({0.0f, 0.0f, 6.5f}, 3.0f, Layers::GetMask("Enemy"))),
              std::vector<std::string>{"enemy"});
    // The crate was never given a layer, and the mask finds it under the name "Default".
    EXPECT_EQ(Names(Physics::SphereCastAll(glm::vec3(0.0f), 0.5f, {0.0f, 0.0f, 1.0f}, 20.0f, Layers::GetMask("Default"))),
              std::vector<std::string>{"crate"});
}

TEST_F(PhysicsQueryTest, OverlapSphereFindsWhatItTouchesInCreationOrder) {
    Box("box", {2.0f, 0.0f, 0.0f}, glm::vec3(1.0f));                 // face at x = 1.5
    Object("ball", {0.0f, 0.0f, -1.8f}).AddComponent<SphereCollider>();  // surface at z = -1.3
    Box("outside", {0.0f, 3.0f, 0.0f}, glm::vec3(1.0f));             // face at y = 2.5
    Box("zone", {0.0f, 0.0f, 0.0f}, glm::vec3(10.0f), true);
    // Its faces are 5 away and the sphere's radius is 2, so no surfaces meet: being contained has
    // to count as an overlap.
    Box("enclosing", {0.0f, 0.0f, 0.0f}, glm::vec3(10.0f));          // the sphere is deep inside it

    // The ball's surface is nearer (1.3) than the box's face (1.5), yet the box comes first, which
    // tells creation order from order by distance.
    EXPECT_EQ(Names(Physics::OverlapSphere(glm::vec3(0.0f), 2.0f)),
              (std::vector<std::string>{"box", "ball", "enclosing"}));
    // The zone appears in its place by creation, between ball and enclosing, rather than after the
    // solid colliders.
    EXPECT_EQ(Names(Physics::OverlapSphere(glm::vec3(0.0f), 2.0f, Layers::AllMask, QueryTriggerInteraction::Collide)),
              (std::vector<std::string>{"box", "ball", "zone", "enclosing"}));
}

TEST_F(PhysicsQueryTest, SphereCastAllFindsWhatTheSphereSweepsThroughAndWhatItStartsIn) {
    Box("start", {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f));        // the sphere begins inside it
    Box("ahead", {1.5f, 0.0f, 6.0f}, glm::vec3(1.0f));        // off the line, but within the radius
    Box("behind", {0.0f, 0.0f, -5.0f}, glm::vec3(1.0f));
    Box("beyond", {0.0f, 0.0f, 20.0f}, glm::vec3(1.0f));
    Box("aside", {4.0f, 0.0f, 6.0f}, glm::vec3(1.0f));

    // The sphere first touches the edge of "ahead" at x = 1, z = 5.5. With a radius of 1.5 that
    // happens when its centre is sqrt(1.5² - 1²), about 1.12, short of it, so at a distance near
    // 4.38. "beyond" has its face at 19.5 while the sweep reaches only 11.5, and "aside" starts at
    // x = 3.5, outside the radius.
    const auto hits = Physics::SphereCastAll(glm::vec3(0.0f), 1.5f, {0.0f, 0.0f, 1.0f}, 10.0f);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"start", "ahead"}));
    ASSERT_EQ(hits.size(), 2u);
    // A collider the sphere starts in is reported at exactly zero, which also puts it first.
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_GT(hits[1].distance, 3.0f);
    EXPECT_LT(hits[1].distance, 5.5f);

    RaycastHit hit;  // the single cast passes over what it starts in
    ASSERT_TRUE(Physics::SphereCast(glm::vec3(0.0f), 1.5f, {0.0f, 0.0f, 1.0f}, 10.0f, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "ahead");
}

TEST_F(PhysicsQueryTest, QueriesSeeTransformsAndFieldsChangedSinceTheLastStep) {
    BoxCollider& box = Box("box", {0.0f, 0.0f, 5.0f}, glm::vec3(1.0f));
    RaycastHit hit;
    // The box now spans x from 2.5 to 3.5, so a ray along x = 0 misses. No step runs anywhere in
    // this test: each change must be noticed by the query that follows it.
    box.transform().localPosition = {3.0f, 0.0f, 5.0f};
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0.0f), {0.0f, 0.0f, 1.0f}, 100.0f, hit));
    // Seven wide around x = 3 gives a span from -0.5 to 6.5, which takes in the ray again.
    box.size = {7.0f, 1.0f, 1.0f};
    EXPECT_TRUE(Physics::Raycast(glm::vec3(0.0f), {0.0f, 0.0f, 1.0f}, 100.0f, hit));
    box.isTrigger = true;
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0.0f), {0.0f, 0.0f, 1.0f}, 100.0f, hit));
    // Made solid again first, so that the miss below can come only from disabling the collider.
    box.isTrigger = false;
    box.SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0.0f), {0.0f, 0.0f, 1.0f}, 100.0f, hit));
}

// A body's colliders and triggers are placed for queries only when a query can meet them: one that
// moves away from every query, or that a query's filter leaves out, must still be found where it is
// by the next query that looks there.
TEST_F(PhysicsQueryTest, QueriesFindMovedBodyCollidersAndTriggersWhereverTheyAre) {
    BoxCollider& solid = Box("solid", {0.0f, 0.0f, 5.0f}, glm::vec3(1.0f));
    // Kinematic, so that both stay exactly where each case puts them.
    solid.gameObject().AddComponent<Rigidbody>().isKinematic = true;
    BoxCollider& ghost = Box("ghost", {0.0f, 0.0f, -5.0f}, glm::vec3(1.0f), true);
    ghost.gameObject().AddComponent<Rigidbody>().isKinematic = true;
    // One step lets the world take in the two bodies before they are moved.
    Steps(1);
    // Runs from z = -20 to 20 and so passes ghost at -5 before solid at 5, hence that order in the
    // expected lists.
    auto ray = [](float x, QueryTriggerInteraction triggers) {
        const std::vector<RaycastHit> hits =
            Physics::RaycastAll({x, 0.0f, -20.0f}, {0.0f, 0.0f, 1.0f}, 40.0f, Layers::AllMask, triggers);
        std::vector<std::string> names;
        for (const RaycastHit& h : hits) names.push_back(h.collider->gameObject().name);
        return names;
    };
    // Looks around z = 5 first and z = -5 second, so here solid is listed before ghost.
    auto ball = [](float x, QueryTriggerInteraction triggers) {
        std::vector<std::string> names;
        for (Collider* c : Physics::OverlapSphere({x, 0.0f, 5.0f}, 1.0f, Layers::AllMask, triggers))
            names.push_back(c->gameObject().name);
        for (Collider* c : Physics::OverlapSphere({x, 0.0f, -5.0f}, 1.0f, Layers::AllMask, triggers))
            names.push_back(c->gameObject().name);
        return names;
    };
    // At x = -12 a radius of 0.4 reaches -11.6, short of the boxes moved to -10, whose sides are
    // at -10.5.
    auto sweep = [](float x, QueryTriggerInteraction triggers) {
        std::vector<std::string> names;
        for (const RaycastHit& h : Physics::SphereCastAll({x, 0.0f, -20.0f}, 0.4f, {0.0f, 0.0f, 1.0f}, 40.0f, Layers::AllMask, triggers))
            names.push_back(h.collider->gameObject().name);
        return names;
    };
    using Names = std::vector<std::string>;
    using Query = std::function<Names(float, QueryTriggerInteraction)>;
    const auto ignore = QueryTriggerInteraction::Ignore;
    const auto collide = QueryTriggerInteraction::Collide;
    // The entries of at and found pair up by index, so both lists need the same length. An empty
    // list in found means the query must meet nothing.
    struct Case {
        const char* name;
        float solidX, ghostX;  // where the two are moved before the queries
        Query query;
        std::vector<std::pair<float, QueryTriggerInteraction>> at;  // queries in turn, each at its x
        std::vector<Names> found;
    };
    // The cases share one scene and depend on their order: the first looks at x = 0, where the
    // boxes were created, and the third at x = 20, where the second case left them.
    const Case cases[] = {
        {"a ray where they were, then where they are", 10.0f, 10.0f, ray, {{0.0f, collide}, {10.0f, collide}},
         {{}, {"ghost", "solid"}}},
        {"a ray leaving the trigger out, then one taking it in", 20.0f, 20.0f, ray, {{20.0f, ignore}, {20.0f, collide}},
         {{"solid"}, {"ghost", "solid"}}},
        {"overlaps where they were, then where they are", 30.0f, 30.0f, ball, {{20.0f, collide}, {30.0f, collide}},
         {{}, {"solid", "ghost"}}},
        {"a sweep beside them, then through them", -10.0f, -10.0f, sweep, {{-12.0f, collide}, {-10.0f, collide}},
         {{}, {"ghost", "solid"}}},
        {"moved back without a query between", 0.0f, 0.0f, ray, {{0.0f, collide}}, {{"ghost", "solid"}}},
    };
    for (const Case& c : cases) {
        // Only x changes. The z positions of 5 and -5 stay, and the expected order of names rests
        // on them.
        solid.transform().localPosition.x = c.solidX;
        ghost.transform().localPosition.x = c.ghostX;
        for (size_t i = 0; i < c.at.size(); ++i)
            EXPECT_EQ(c.query(c.at[i].first, c.at[i].second), c.found[i]) << c.name << ", query " << i;
    }
}

// Scaled by 2, the child's box is 2 x 2 x 6, and the quarter turn about y lays its long side along
// world x. The half sizes are then 3 along x and 1 along z.
TEST_F(PhysicsQueryTest, EveryShapeFollowsItsObjectsScaleAndRotation) {
    GameObject& parent = Object("parent", {0.0f, 0.0f, 10.0f});
    parent.transform().localScale = glm::vec3(2.0f);
    GameObject& child = parent.CreateChild("child");
    child.transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    child.AddComponent<BoxCollider>().size = {1.0f, 1.0f, 3.0f};  // 6 long along world x once turned
    EXPECT_NEAR(child.GetComponent<BoxCollider>()->bounds().extents.x, 3.0f, 1e-4f);
    EXPECT_NEAR(child.GetComponent<BoxCollider>()->bounds().extents.z, 1.0f, 1e-4f);

    RaycastHit hit;
    // Hitting at x = 2.9 needs both scale and turn: without the scale the box would end at 1.5,
    // without the turn at 1. The distance is the centre's z of 10 less the half depth of 1.
    EXPECT_TRUE(Physics::Raycast({2.9f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 100.0f, hit));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({3.1f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 100.0f, hit));
}

TEST_F(PhysicsQueryTest, ClosestPointIsOnTheSurfaceOrThePointItselfInside) {
    Box("box", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    Object("ball", {10.0f, 0.0f, 0.0f}).AddComponent<SphereCollider>().radius = 1.0f;
    auto& capsule = Object("capsule", {20.0f, 0.0f, 0.0f}).AddComponent<CapsuleCollider>();  // y from -1 to 1
    auto& mesh = Object("floor", {30.0f, 0.0f, 0.0f}).AddComponent<MeshCollider>();
    // A flat square of two triangles that share the diagonal from the first corner to the third.
    // The corners are ordered so that both triangles face up, towards the ray cast below.
    mesh.vertices = {{-1.0f, 0.0f, -1.0f}, {-1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, -1.0f}};
    mesh.indices = {0, 1, 2, 0, 2, 3};

    struct Case {
        Collider* collider;
        glm::vec3 point, expected;
    };
    // The second box case lies inside and must come back unchanged. The capsule is asked above its
    // cap, where the answer is its top, and beside its straight part, where the answer keeps the
    // height of 0.2 and lies one radius, 0.5, from the axis. The mesh point is above the diagonal
    // its triangles share.
    const Case cases[] = {
        {scene().Find("box")->GetComponent<Collider>(), {5.0f, 0.5f, 0.0f}, {1.0f, 0.5f, 0.0f}},
        {scene().Find("box")->GetComponent<Collider>(), {0.2f, 0.3f, 0.4f}, {0.2f, 0.3f, 0.4f}},
        {scene().Find("ball")->GetComponent<Collider>(), {10.0f, 5.0f, 0.0f}, {10.0f, 1.0f, 0.0f}},
        {&capsule, {20.0f, 4.0f, 0.0f}, {20.0f, 1.0f, 0.0f}},
        {&capsule, {23.0f, 0.2f, 0.0f}, {20.5f, 0.2f, 0.0f}},
        {&mesh, {30.5f, 2.0f, 0.5f}, {30.5f, 0.0f, 0.5f}},
    };
    for (const Case& c : cases) {
        const glm::vec3 p = c.collider->ClosestPoint(c.point);
        EXPECT_NEAR(glm::length(p - c.expected), 0.0f, 1e-4f) << c.collider->gameObject().name;
    }
    // Compared exactly: the flat mesh's bounds start at y = 0, with no thickness added below.
    EXPECT_EQ(mesh.bounds().min(), glm::vec3(29.0f, 0.0f, -1.0f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({30.2f, 5.0f, 0.3f}, {0.0f, -1.0f, 0.0f}, 10.0f, hit));
    EXPECT_EQ(hit.collider, &mesh);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
}

}  // namespace
}  // namespace fw::test
