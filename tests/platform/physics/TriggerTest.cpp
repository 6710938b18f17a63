#include <algorithm>
#include <functional>
#include <set>

#include "PhysicsFixture.h"
#include "platform/object/TypeRegistry.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/time/Random.h"

namespace fw::test {
namespace {

class PhysicsTriggerTest : public PhysicsTest {
protected:
    // A kinematic body with a ball collider: a moving visitor that stays where it is put.
    GameObject& Visitor(const std::string& name, const glm::vec3& position) {
        GameObject& go = Object(name, position);
        go.AddComponent<SphereCollider>();
        go.AddComponent<Rigidbody>().isKinematic = true;
        return go;
    }
};

// Destroys whatever enters its trigger.
class Shredder : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override { DestroyImmediate(&other.gameObject()); }
};

// Stays heard through a base class, and through an override hidden from outside: both must still count
// as a class that hears stays, or the physics would skip them.
class StayCounter : public Behaviour {
public:
    int stays = 0;
    void OnTriggerStay(Collider&) override { ++stays; }
};
class InheritedStayCounter final : public StayCounter {};
class HiddenStayCounter final : public Behaviour {
public:
    int stays = 0;

private:
    void OnTriggerStay(Collider&) override { ++stays; }
};

TEST_F(PhysicsTriggerTest, AComponentHearsTheHooksItsClassOverridesOrInherits) {
    static_assert(Component::TriggerHooksOf<Behaviour>() == TriggerHooksNone);
    static_assert(Component::TriggerHooksOf<SphereCollider>() == TriggerHooksNone);
    static_assert(Component::TriggerHooksOf<InheritedStayCounter>() == HearsTriggerStay);
    static_assert(Component::TriggerHooksOf<HiddenStayCounter>() == HearsTriggerStay);
    static_assert(Component::TriggerHooksOf<TriggerLog>() == TriggerHooksAll);
    // Made from a file or copied, a component is made by its registered type.
    EXPECT_EQ(TypeRegistry::Find("SphereCollider")->create()->triggerHooks(), TriggerHooksNone);

    BoxCollider& zone = Box("zone", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, true);
    auto& inherited = zone.gameObject().AddComponent<InheritedStayCounter>();
    GameObject& visitor = Visitor("visitor", {0.5f, 0.0f, 0.0f});
    auto& hidden = visitor.AddComponent<HiddenStayCounter>();
    Engine::RunFrames(30);  // 25 steps: an enter, then stays
    EXPECT_EQ(inherited.stays, 24);
    EXPECT_EQ(hidden.stays, 24);

    // An object hears what its components hear now: its only listener leaves, and one added later is
    // heard from its first step.
    DestroyImmediate(&hidden);
    auto& later = visitor.AddComponent<StayCounter>();
    Engine::RunFrames(6);  // 5 steps
    EXPECT_EQ(inherited.stays, 29);
    EXPECT_EQ(later.stays, 5);
}

TEST_F(PhysicsTriggerTest, ACharacterWalkingThroughAVolumeEntersStaysAndExitsOnce) {
    Ground();
    BoxCollider& zone = Box("zone", {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, true);
    auto& zoneLog = zone.gameObject().AddComponent<TriggerLog>();
    GameObject& player = Object("player", {-4.0f, 1.05f, 0.0f});
    auto& controller = player.AddComponent<CharacterController>();
    auto& playerLog = player.AddComponent<TriggerLog>();

    for (int i = 0; i < 180; ++i) {  // 9 m at 3 m/s, straight through
        controller.Move({3.0f / 60.0f, -0.1f, 0.0f});
        Engine::RunFrame(Time::FrameMicros60);
    }
    ASSERT_GT(player.transform().position().x, 4.0f);
    // Inside while the 1 m wide capsule overlaps the 2 m wide box: 3 m, one second, 50 steps.
    EXPECT_EQ(zoneLog.Count("enter player"), 1);
    EXPECT_EQ(zoneLog.Count("exit player"), 1);
    EXPECT_NEAR(zoneLog.Count("stay player"), 49, 2);
    EXPECT_EQ(zoneLog.lines.front(), "enter player");
    EXPECT_EQ(zoneLog.lines.back(), "exit player");
    EXPECT_EQ(playerLog.Count("enter zone"), 1);
    EXPECT_EQ(playerLog.Count("exit zone"), 1);
    EXPECT_EQ(playerLog.lines.size(), zoneLog.lines.size());
}

TEST_F(PhysicsTriggerTest, EveryWayOfEndingAnOverlapDeliversOneExit) {
    struct Case {
        const char* name;
        std::function<void(BoxCollider& zone, GameObject& visitor)> end;
        bool zoneHears;     // the zone's object is still live to hear it
        bool visitorHears;
    };
    const Case cases[] = {
        {"zone disabled", [](BoxCollider& zone, GameObject&) { zone.SetEnabled(false); }, true, true},
        {"visitor collider disabled",
         [](BoxCollider&, GameObject& v) { v.GetComponent<SphereCollider>()->SetEnabled(false); }, true, true},
        {"zone made solid", [](BoxCollider& zone, GameObject&) { zone.isTrigger = false; }, true, true},
        {"visitor destroyed", [](BoxCollider&, GameObject& v) { DestroyImmediate(&v); }, true, false},
        {"zone destroyed", [](BoxCollider& zone, GameObject&) { DestroyImmediate(&zone.gameObject()); }, false, true},
        {"visitor destroyed at the end of the frame", [](BoxCollider&, GameObject& v) { Destroy(&v); }, true, false},
        {"visitor deactivated", [](BoxCollider&, GameObject& v) { v.SetActive(false); }, true, false},
        {"visitor loses its body", [](BoxCollider&, GameObject& v) { DestroyImmediate(v.GetComponent<Rigidbody>()); },
         true, true},
        {"visitor moved away", [](BoxCollider&, GameObject& v) { v.transform().localPosition = {9.0f, 0.0f, 0.0f}; },
         true, true},
    };
    for (const Case& c : cases) {
        SetUp();
        BoxCollider& zone = Box("zone", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, true);
        auto& zoneLog = zone.gameObject().AddComponent<TriggerLog>();
        GameObject& visitor = Visitor("visitor", {0.5f, 0.0f, 0.0f});
        auto& visitorLog = visitor.AddComponent<TriggerLog>();
        // A bystander keeps the world from emptying when the case removes everything else.
        Visitor("bystander", {20.0f, 0.0f, 0.0f});
        Engine::RunFrames(10);
        ASSERT_EQ(zoneLog.Count("enter visitor"), 1) << c.name;
        const auto zoneBefore = zoneLog.lines;
        const auto visitorBefore = visitorLog.lines;

        c.end(zone, visitor);
        Engine::RunFrames(10);
        // Only the logs of live objects can be read: the case may have destroyed the other.
        const std::vector<std::string> zoneAfter = c.zoneHears ? zoneLog.lines : zoneBefore;
        const std::vector<std::string> visitorAfter = c.visitorHears ? visitorLog.lines : visitorBefore;

        // Whatever stays came before the end (a deferred destroy waits for the frame's end); then one exit.
        auto endsWithOneExit = [](const std::vector<std::string>& all, size_t from, const std::string& exit) {
            const std::vector<std::string> after(all.begin() + long(from), all.end());
            return !after.empty() && after.back() == exit && std::count(after.begin(), after.end(), exit) == 1;
        };
        if (c.zoneHears) {
            EXPECT_TRUE(endsWithOneExit(zoneAfter, zoneBefore.size(), "exit visitor")) << c.name;
        }
        if (c.visitorHears) {
            EXPECT_TRUE(endsWithOneExit(visitorAfter, visitorBefore.size(), "exit zone")) << c.name;
        }
    }
}

// Neither side moves here, and the ball sits off the zone's edge, so the boxes around the two overlap
// whatever the sizes: only the exact test, run again after the change, can tell that the answer is another.
TEST_F(PhysicsTriggerTest, AStillPairIsJudgedAgainWhenASideChangesSizeOrStopsBeingATrigger) {
    BoxCollider& zone = Box("zone", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, true);
    auto& log = zone.gameObject().AddComponent<TriggerLog>();
    // 0.42 from the zone's edge at (1, 1), within its radius of 0.5.
    GameObject& visitor = Visitor("visitor", {1.3f, 1.3f, 0.0f});
    auto& ball = *visitor.GetComponent<SphereCollider>();
    struct Change {
        const char* name;
        std::function<void()> apply;
        int enters, exits;  // in all, after the change
    };
    const Change changes[] = {
        {"as placed", [] {}, 1, 0},
        {"the zone shrunk, its edge 0.57 away", [&] { zone.size = glm::vec3(1.8f); }, 1, 1},
        {"the zone grown back", [&] { zone.size = glm::vec3(2.0f); }, 2, 1},
        {"the ball shrunk below 0.42", [&] { ball.radius = 0.4f; }, 2, 2},
        {"the ball grown back", [&] { ball.radius = 0.5f; }, 3, 2},
        {"the zone made solid", [&] { zone.isTrigger = false; }, 3, 3},
        {"the zone a trigger again", [&] { zone.isTrigger = true; }, 4, 3},
    };
    for (const Change& change : changes) {
        change.apply();
        Steps(5);
        EXPECT_EQ(log.Count("enter visitor"), change.enters) << change.name;
        EXPECT_EQ(log.Count("exit visitor"), change.exits) << change.name;
    }
    EXPECT_GT(log.Count("stay visitor"), 0);
}

TEST_F(PhysicsTriggerTest, ACrowdCrossingAVolumeEntersAndExitsExactlyOnceEach) {
    // A long thin volume across the path of a crowd big enough to fill the pair tables several times over.
    BoxCollider& zone = Box("zone", {0.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 200.0f}, true);
    auto& zoneLog = zone.gameObject().AddComponent<TriggerLog>();
    constexpr int Rows = 4;
    constexpr int PerRow = 30;
    std::vector<GameObject*> visitors;
    std::vector<TriggerLog*> logs;
    for (int row = 0; row < Rows; ++row)
        for (int i = 0; i < PerRow; ++i) {
            GameObject& v = Visitor("v" + std::to_string(row) + "-" + std::to_string(i),
                                    {-3.0f - 3.0f * float(row), 0.0f, 3.0f * float(i) - 45.0f});
            // Every other visitor is a trigger ball too: those pairs are tested from both sides.
            v.GetComponent<SphereCollider>()->isTrigger = i % 2 == 1;
            logs.push_back(&v.AddComponent<TriggerLog>());
            visitors.push_back(&v);
        }
    for (int step = 0; step < 60; ++step) {
        for (GameObject* v : visitors) v->transform().localPosition.x += 0.5f;
        Steps(1);
    }
    for (size_t i = 0; i < visitors.size(); ++i) {
        const std::string& name = visitors[i]->name;
        EXPECT_EQ(zoneLog.Count("enter " + name), 1) << name;
        EXPECT_EQ(zoneLog.Count("exit " + name), 1) << name;
        EXPECT_EQ(logs[i]->Count("enter zone"), 1) << name;
        EXPECT_EQ(logs[i]->Count("exit zone"), 1) << name;
        // The rows and the balls in a row are 3 m apart: no visitor ever meets another, so its own log
        // is the zone's, enter, stays, exit.
        std::vector<std::string> expected{"enter zone"};
        expected.insert(expected.end(), size_t(zoneLog.Count("stay " + name)), "stay zone");
        expected.push_back("exit zone");
        EXPECT_EQ(logs[i]->lines, expected) << name;
    }
}

// Who is inside it now, by name.
class Insides : public Behaviour {
public:
    std::set<std::string> now;
    void OnTriggerEnter(Collider& other) override { now.insert(other.gameObject().name); }
    void OnTriggerExit(Collider& other) override { now.erase(other.gameObject().name); }
};

TEST_F(PhysicsTriggerTest, BallsJumpingAboutAGridMeetExactlyThoseOnTheirPoint) {
    // Each step every ball jumps to a random point of a coarse grid, so the sweep's order of the step
    // before is of no help; two balls on one point overlap, balls on different points are far apart.
    // Midway one ball leaves the world and another joins.
    constexpr int Balls = 48;
    constexpr int Side = 6;
    Random::InitState(7);
    std::vector<GameObject*> balls(Balls);
    std::vector<Insides*> insides(Balls);
    std::vector<int> point(Balls);
    int made = 0;
    auto make = [&](int i) {
        GameObject& ball = Visitor("ball" + std::to_string(made++), {100.0f, 0.0f, 100.0f});
        ball.GetComponent<SphereCollider>()->isTrigger = true;
        insides[size_t(i)] = &ball.AddComponent<Insides>();
        balls[size_t(i)] = &ball;
    };
    for (int i = 0; i < Balls; ++i) make(i);
    for (int step = 0; step < 40; ++step) {
        if (step == 20) {
            balls[0]->transform().localPosition = {-100.0f, 0.0f, -100.0f};
            Steps(1);
            DestroyImmediate(balls[0]);
            make(0);
        }
        for (int i = 0; i < Balls; ++i) {
            const int at = Random::Range(0, Side * Side);
            point[size_t(i)] = at;
            const float x = 2.0f * float(at % Side) + Random::Range(-0.2f, 0.2f);
            const float z = 2.0f * float(at / Side) + Random::Range(-0.2f, 0.2f);
            balls[size_t(i)]->transform().localPosition = {x, 0.0f, z};
        }
        Steps(1);
        for (int i = 0; i < Balls; ++i) {
            std::set<std::string> expected;
            for (int j = 0; j < Balls; ++j)
                if (j != i && point[size_t(j)] == point[size_t(i)]) expected.insert(balls[size_t(j)]->name);
            EXPECT_EQ(insides[size_t(i)]->now, expected) << "step " << step << ", " << balls[size_t(i)]->name;
        }
    }
}

TEST_F(PhysicsTriggerTest, APairReportsOnlyWhenOneSideIsATriggerAndOneSideMoves) {
    // What carries the second box: nothing, a kinematic body, or a character controller beside it on its
    // object (which moves only its own capsule: the box stays a static collider, as in the mainstream
    // engines, so a player's pick-up sphere does not set off the volumes its capsule already sets off).
    enum class Carrier { None, Body, Controller };
    struct Case {
        const char* name;
        bool firstTrigger, secondTrigger;
        Carrier carrier;
        bool reports;
    };
    const Case cases[] = {
        {"two static triggers", true, true, Carrier::None, false},
        {"static trigger and static solid", true, false, Carrier::None, false},
        {"static trigger and moving solid", true, false, Carrier::Body, true},
        {"static trigger and moving trigger", true, true, Carrier::Body, true},
        {"static solid and moving solid", false, false, Carrier::Body, false},
        {"static trigger and a trigger beside a controller", true, true, Carrier::Controller, false},
        {"static trigger and a solid beside a controller", true, false, Carrier::Controller, false},
    };
    for (const Case& c : cases) {
        SetUp();
        BoxCollider& first = Box("first", {0.0f, 0.0f, 0.0f}, glm::vec3(2.0f), c.firstTrigger);
        auto& firstLog = first.gameObject().AddComponent<TriggerLog>();
        BoxCollider& second = Box("second", {0.5f, 0.0f, 0.0f}, glm::vec3(1.0f), c.secondTrigger);
        auto& secondLog = second.gameObject().AddComponent<TriggerLog>();
        if (c.carrier == Carrier::Body) second.gameObject().AddComponent<Rigidbody>().isKinematic = true;
        if (c.carrier == Carrier::Controller) second.gameObject().AddComponent<CharacterController>().center = {0.0f, 50.0f, 0.0f};
        Engine::RunFrames(5);
        EXPECT_EQ(firstLog.Count("enter second"), c.reports ? 1 : 0) << c.name;
        EXPECT_EQ(secondLog.Count("enter first"), c.reports ? 1 : 0) << c.name;
    }
}

// Pairs of the same shapes share their exact test, so pairs of every size are tested side by side: each
// must be judged by its own shapes, whatever was tested before it.
TEST_F(PhysicsTriggerTest, EachPairOfAStepIsJudgedByItsOwnShapesAndSizes) {
    enum class Shape { Ball, Box, Capsule };
    struct Case {
        Shape shape;
        float volumeSize;
        float gap;  // from the volume's face to the visitor's, below zero when they overlap
        bool visitorIsTrigger;
    };
    const Case cases[] = {
        {Shape::Ball, 2.0f, -0.05f, false}, {Shape::Ball, 6.0f, 0.05f, false},  {Shape::Ball, 6.0f, -0.05f, true},
        {Shape::Box, 6.0f, -0.05f, false},  {Shape::Box, 2.0f, 0.05f, false},   {Shape::Box, 2.0f, 0.05f, true},
        {Shape::Capsule, 2.0f, 0.05f, false}, {Shape::Capsule, 6.0f, -0.05f, false}, {Shape::Capsule, 2.0f, -0.05f, true},
    };
    std::vector<TriggerLog*> logs;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const float x = float(i) * 10.0f - 40.0f;
        logs.push_back(&Box("volume", {x, 0.0f, 0.0f}, glm::vec3(c.volumeSize), true).gameObject().AddComponent<TriggerLog>());
        GameObject& visitor = Object("visitor", {x + c.volumeSize * 0.5f + 0.5f + c.gap, 0.0f, 0.0f});
        Collider* collider = nullptr;
        switch (c.shape) {
            case Shape::Ball: collider = &visitor.AddComponent<SphereCollider>(); break;
            case Shape::Box: collider = &visitor.AddComponent<BoxCollider>(); break;
            case Shape::Capsule: collider = &visitor.AddComponent<CapsuleCollider>(); break;
        }
        collider->isTrigger = c.visitorIsTrigger;
        visitor.AddComponent<Rigidbody>().isKinematic = true;
    }
    Steps(3);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(logs[i]->Count("enter visitor"), cases[i].gap < 0.0f ? 1 : 0) << "case " << i;
}

// A turned volume judges a visitor in its own frame, whether the visitor's centre is deep inside, far
// off to the side, or outside with the visitor reaching in by a little or by much.
TEST_F(PhysicsTriggerTest, ATurnedVolumeJudgesAVisitorInItsOwnFrame) {
    struct Place {
        glm::vec3 local;  // in the volume's frame, long along x, 0.25 thick across z
        float radius;     // of the visiting ball
        bool overlapping;
    };
    const Place places[] = {
        {{1.5f, 0.0f, 0.0f}, 0.1f, true},              // on the volume's axis
        {{1.06f, 0.0f, 1.06f}, 0.1f, false},           // inside the volume if it were not turned
        {{1.5f, 0.0f, 0.25f + 0.08f}, 0.1f, true},     // outside, reaching in by 0.02
        {{1.5f, 0.0f, 0.25f + 0.12f}, 0.1f, false},    // outside, 0.02 short
        {{1.5f, 0.0f, 0.25f + 0.3f}, 0.5f, true},      // outside, reaching in by 0.2
        {{1.06f, 0.0f, 1.06f}, 0.5f, false},           // reaching in by much, were the volume not turned
    };
    const glm::quat turn = glm::angleAxis(glm::radians(45.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    std::vector<TriggerLog*> logs;
    std::vector<bool> expected;
    for (int kind = 0; kind < 2; ++kind)
        for (const Place& place : places) {
            const glm::vec3 at(float(logs.size()) * 10.0f - 60.0f, 0.0f, 0.0f);
            GameObject& volume = Object("volume", at);
            volume.transform().SetRotation(turn);
            if (kind == 0) {
                BoxCollider& box = volume.AddComponent<BoxCollider>();
                box.size = {4.0f, 1.0f, 0.5f};
                box.isTrigger = true;
            } else {
                CapsuleCollider& capsule = volume.AddComponent<CapsuleCollider>();
                capsule.direction = 0;
                capsule.radius = 0.25f;
                capsule.height = 4.0f;
                capsule.isTrigger = true;
            }
            logs.push_back(&volume.AddComponent<TriggerLog>());
            expected.push_back(place.overlapping);
            GameObject& visitor = Object("visitor", at + turn * place.local);
            visitor.AddComponent<SphereCollider>().radius = place.radius;
            visitor.AddComponent<Rigidbody>().isKinematic = true;
        }
    Steps(3);
    for (size_t i = 0; i < logs.size(); ++i)
        EXPECT_EQ(logs[i]->Count("enter visitor"), expected[i] ? 1 : 0)
            << "volume " << i / std::size(places) << ", place " << i % std::size(places);
}

TEST_F(PhysicsTriggerTest, ATriggerOnAChildOfARigidBodyReportsToTheBodysObjectToo) {
    GameObject& cart = Visitor("cart", {0.0f, 5.0f, 0.0f});
    auto& cartLog = cart.AddComponent<TriggerLog>();
    GameObject& sensor = cart.CreateChild("sensor");
    sensor.transform().localPosition = {0.0f, -5.0f, 0.0f};
    sensor.AddComponent<SphereCollider>().isTrigger = true;
    auto& sensorLog = sensor.AddComponent<TriggerLog>();
    BoxCollider& post = Box("post", {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
    auto& postLog = post.gameObject().AddComponent<TriggerLog>();
    Engine::RunFrames(5);
    EXPECT_EQ(sensorLog.Count("enter post"), 1);
    EXPECT_EQ(cartLog.Count("enter post"), 1);
    EXPECT_EQ(postLog.Count("enter sensor"), 1);
    // The cart's own ball never sets off its own sensor, even where they overlap.
    sensor.transform().localPosition = glm::vec3(0.0f);
    Engine::RunFrames(5);
    EXPECT_EQ(cartLog.Count("enter cart"), 0);
    EXPECT_EQ(sensorLog.Count("enter cart"), 0);
}

TEST_F(PhysicsTriggerTest, ACallbackMayDestroyWhatEnteredWhileTheRestAreDeliveredInCreationOrder) {
    BoxCollider& zone = Box("zone", {0.0f, 0.0f, 0.0f}, glm::vec3(4.0f), true);
    auto& zoneLog = zone.gameObject().AddComponent<TriggerLog>();
    zone.gameObject().AddComponent<Shredder>();
    Visitor("a", {1.0f, 0.0f, 0.0f});
    Visitor("b", {-1.0f, 0.0f, 0.0f});
    Engine::RunFrames(5);
    EXPECT_EQ(zoneLog.lines, (std::vector<std::string>{"enter a", "exit a", "enter b", "exit b"}));
    EXPECT_EQ(scene().Find("a"), nullptr);
    EXPECT_EQ(scene().Find("b"), nullptr);
}

// Gives whatever enters a body of its own, so that it falls.
class Dropper : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override {
        if (!other.attachedRigidbody()) other.gameObject().AddComponent<Rigidbody>();
    }
};

TEST_F(PhysicsTriggerTest, ACallbackMayAddABodyWhileTheWorldSteps) {
    BoxCollider& zone = Box("zone", {0.0f, 0.0f, 0.0f}, glm::vec3(4.0f), true);
    zone.gameObject().AddComponent<Dropper>();
    GameObject& rider = Object("rider", {0.0f, 0.0f, 0.0f});
    rider.AddComponent<SphereCollider>();
    rider.AddComponent<CharacterController>();  // its capsule sets the volume off; the ball becomes a body
    Engine::RunFrames(60);
    EXPECT_LT(rider.transform().position().y, -2.0f);
}

TEST_F(PhysicsTriggerTest, ADisabledBehaviourStillHearsTriggers) {
    BoxCollider& zone = Box("zone", {0.0f, 0.0f, 0.0f}, glm::vec3(2.0f), true);
    auto& zoneLog = zone.gameObject().AddComponent<TriggerLog>();
    zoneLog.SetEnabled(false);
    Visitor("visitor", {0.0f, 0.0f, 0.0f});
    Engine::RunFrames(2);
    EXPECT_EQ(zoneLog.lines, std::vector<std::string>{"enter visitor"});
}

}  // namespace
}  // namespace fw::test
