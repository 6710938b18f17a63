/*
 * Checks the player's stack by calling the player's handlers directly and stepping frames by hand.
 * Items enter through OnReceiveStackElement or a trigger call, fly to their place under the
 * socket, and then follow the sway that OnDrag and OnReleased set. Sixty frames make one second
 * and a flight lasts 30 frames, so a resting place can only be read once that many have run. Later
 * cases add a factory output to empty and a loaded scene whose tier records replace the carry
 * level.
 */
#include <gtest/gtest.h>

#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "core/DataContainer.h"
#include "core/GameSignals.h"
#include "platform/assets/SceneFile.h"
#include "platform/math/Math.h"
#include "platform/physics/Rigidbody.h"
#include "resources/Factorie.h"
#include "resources/FactorieStorage.h"
#include "support/TierDataScene.h"
#include "platform/time/Random.h"
#include "player/PlayerFixture.h"

namespace player_test {
namespace {

class PlayerStack : public PlayerFixture {
protected:
    // Takes the items onto the stack and lets every pick-up flight land.
    void Carry(PlayerController& player, std::vector<SourceData*> kinds) {
        // OnReceiveStackElement does not look at the carry level, so a list longer than the
        // capacity is taken whole. The order of the list becomes the order of the stack, bottom
        // first. The flights start together, so one wait of 30 frames covers a list of any length.
        for (SourceData* kind : kinds) player.OnReceiveStackElement(Item(*kind));
        Frames(30);
    }
};

// Compares axis by axis, so a failure shows which axis is off; the tolerance holds for each axis,
// not for the length of the difference.
void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Looks at one flight on both sides of its end: after 29 frames the item must still be away from
// its slot, after 30 it must be there with the scale and rotation of its data. The socket becomes
// the parent at once, so the flight ends at local zero.
TEST_F(PlayerStack, APickedUpItemFliesOntoTheSocketInHalfASecond) {
    PlayerController& player = Player();
    Source& item = Item(bronzeWire, {3.0f, 0.0f, 2.0f});
    player.OnReceiveStackElement(item);

    EXPECT_EQ(item.transform().parent(), socket);
    Frames(29);
    EXPECT_GT(glm::length(item.transform().localPosition), 1e-3f) << "still in flight after 29 frames";
    Frames(1);
    ExpectVec(item.transform().localPosition, {0.0f, 0.0f, 0.0f});
    ExpectVec(item.transform().localScale, bronzeWire.stackScale);
    // A quaternion and its negative describe the same turn, so the absolute dot product is held
    // against 1 instead of comparing components.
    EXPECT_GT(std::abs(glm::dot(item.transform().localRotation, fw::Euler(bronzeWire.stackRotation))), 1.0f - 1e-5f);
    EXPECT_EQ(item.GetComponent<fw::Collider>(), nullptr) << "a carried item has no physics";
}

TEST_F(PlayerStack, WalkingIntoALooseItemTakesItAtTheFirstPhysicsStep) {
    PlayerController& player = Player();
    player.gameObject().AddComponent<fw::Rigidbody>().isKinematic = true;
    player.gameObject().AddComponent<fw::SphereCollider>().isTrigger = true;
    Source& item = Item(bronze, {0.5f, 0.0f, 0.0f});
    // Gravity is off so that the item does not drop away before the first physics step reports the
    // contact.
    item.gameObject().AddComponent<fw::Rigidbody>().useGravity = false;

    Frames(2);  // the first fixed step falls in the second frame
    ASSERT_EQ(player.stacks.size(), 1u);
    EXPECT_EQ(player.stacks[0].Get(), &item);
    EXPECT_EQ(item.GetComponent<fw::Rigidbody>(), nullptr);
}

// The height per item changes with the count: the fourth lands at 3 × 0.425 = 1.275, the fifth at
// 4 × 0.4 = 1.6. The drag comes before the fifth item is received, so its landing place already
// includes the lean.
TEST_F(PlayerStack, ItemsLandStraightUpBelowFiveAndLeanWithTheSwayFromTheFifth) {
    PlayerController& player = Player();
    Carry(player, {&bronze, &bronze, &bronze});
    Source& fourth = Item(bronze);
    player.OnReceiveStackElement(fourth);
    Frames(30);
    ExpectVec(fourth.transform().localPosition, {0.0f, 1.275f, 0.0f});

    // Walking at full drag: sway −1; five of twenty items lean by 0.5 + 2.5 × 0.25 = 1.125 at the top.
    player.OnDrag({0.0f, 1.0f});
    Source& fifth = Item(bronze);
    player.OnReceiveStackElement(fifth);
    Frames(30);
    ExpectVec(fifth.transform().localPosition, {0.0f, 1.6f, -1.125f});
}

// With a capacity of 10 a pick-up is still accepted while ten items are carried, so the stack ends
// at 11 and the twelfth is refused. Calling the trigger handler once per item keeps the event
// count exact.
TEST_F(PlayerStack, TheGroundPickUpTakesOneItemBeyondTheCapacity) {
    PlayerController& player = Player();
    EventCounter& collected = scene().CreateObject("listener").AddComponent<EventCounter>();
    // OnMineCollect belongs to the class and not to this player, so the listener has to be taken
    // off again at the end of the test.
    PlayerController::OnMineCollect.Add(&collected, &EventCounter::Count);

    std::vector<Source*> items;
    for (int32_t i = 0; i < 12; ++i) items.push_back(&Item(bronze));
    for (Source* item : items) player.OnTriggerEnter(ColliderOf(*item));

    EXPECT_EQ(player.stacks.size(), 11u);
    EXPECT_FALSE(player.HasCapacity());
    EXPECT_EQ(items[11]->transform().parent(), nullptr) << "the twelfth stays on the ground";
    EXPECT_EQ(collected.count, 11);
    PlayerController::OnMineCollect.Remove(&collected, &EventCounter::Count);
}

TEST_F(PlayerStack, AnItemThatMayNotBeTakenStaysWhereItIsAndIsNotCounted) {
    PlayerController& player = Player();
    EventCounter& collected = scene().CreateObject("listener").AddComponent<EventCounter>();
    PlayerController::OnMineCollect.Add(&collected, &EventCounter::Count);
    Source& item = Item(bronze);
    item.IsInteractable = false;

    player.OnTriggerEnter(ColliderOf(item));
    // A frame passes so that anything the trigger call had set going would show in the checks
    // below.
    Frames(1);

    EXPECT_TRUE(player.stacks.empty());
    EXPECT_EQ(item.transform().parent(), nullptr);
    EXPECT_NE(item.GetComponent<fw::Collider>(), nullptr);
    EXPECT_EQ(collected.count, 0);
    PlayerController::OnMineCollect.Remove(&collected, &EventCounter::Count);
}

// Two bronze items with a spool between them tell the searches apart: GetSource searches from the
// bottom and leaves the stack alone, GetStackElement takes from the top and unparents the item. A
// kind that is not carried gives null and removes nothing.
TEST_F(PlayerStack, LookUpsByKindFindTheLowestToReadAndTakeTheHighest) {
    PlayerController& player = Player();
    Source& lowBronze = Item(bronze);
    Source& wire = Item(bronzeWire);
    Source& highBronze = Item(bronze);
    for (Source* item : {&lowBronze, &wire, &highBronze}) player.OnReceiveStackElement(*item);
    Frames(30);

    EXPECT_EQ(player.GetSource(SourceTypes::Bronze), &lowBronze);
    EXPECT_EQ(player.GetSource(SourceTypes::Silver), nullptr);
    EXPECT_EQ(player.stacks.size(), 3u) << "reading leaves the item in the stack";

    // Leaving the socket changes what the local position is relative to, so the world position is
    // what shows that the item did not jump.
    const glm::vec3 worldBefore = highBronze.transform().position();
    EXPECT_EQ(player.GetStackElement(SourceTypes::Bronze), &highBronze.gameObject());
    EXPECT_EQ(highBronze.transform().parent(), nullptr);
    ExpectVec(highBronze.transform().position(), worldBefore);
    ASSERT_EQ(player.stacks.size(), 2u);
    EXPECT_EQ(player.stacks[0].Get(), &lowBronze);
    EXPECT_EQ(player.stacks[1].Get(), &wire);
    EXPECT_EQ(player.GetStackElement(SourceTypes::Silver), nullptr);
    EXPECT_EQ(player.stacks.size(), 2u);
}

// GetFirstSource drops the bottom item from the list but leaves it under the socket, so the caller
// has to move it on. An empty stack gives null and gains no entry.
TEST_F(PlayerStack, TheFirstSourceIsTheBottomItemLeftInItsPlace) {
    PlayerController& player = Player();
    EXPECT_EQ(player.GetFirstSource(), nullptr);
    EXPECT_TRUE(player.stacks.empty());

    Source& bottom = Item(bronze);
    Source& top = Item(silver);
    player.OnReceiveStackElement(bottom);
    player.OnReceiveStackElement(top);
    Frames(30);

    EXPECT_EQ(player.GetFirstSource(), &bottom.transform());
    EXPECT_EQ(bottom.transform().parent(), socket);
    ASSERT_EQ(player.stacks.size(), 1u);
    EXPECT_EQ(player.stacks[0].Get(), &top);
}

TEST_F(PlayerStack, WalkingLeansTheColumnBackMostAtTheTopAndALoneItemNeverMoves) {
    PlayerController& player = Player();
    Source& lone = Item(bronze);
    player.OnReceiveStackElement(lone);
    Frames(30);
    player.OnDrag({0.0f, 1.0f});
    Frames(120);
    ExpectVec(lone.transform().localPosition, {0.0f, 0.0f, 0.0f});

    std::vector<SourceData*> kinds(19, &bronze);
    Carry(player, kinds);
    // The bottom item closes its gap at about half of it per second, so it needs far longer than
    // the top; 25 s brings both well inside the tolerance.
    Frames(1500);
    // Twenty items reach the full lean of 3 (backward, the socket's −z) at the top, 1 % of it at the bottom.
    ExpectVec(player.stacks.back()->transform().localPosition, {0.0f, 8.0f, -3.0f}, 1e-3f);
    ExpectVec(player.stacks.front()->transform().localPosition, {0.0f, 0.4f, -0.03f}, 1e-3f);
}

TEST_F(PlayerStack, TheBottomOfTheColumnFollowsAtATenthOfTheRateOfTheTop) {
    PlayerController& player = Player();
    Carry(player, {&bronze, &bronze});
    Frames(600);
    const glm::vec3 bottom = player.stacks[0]->transform().localPosition;
    const glm::vec3 top = player.stacks[1]->transform().localPosition;

    player.OnDrag({0.0f, 1.0f});
    Frames(1);
    const float dt = fw::Time::deltaTime();
    // Two of twenty items lean by 0.01 + 2.99 × 0.1 = 0.309 at the top and by a hundredth of that,
    // 0.00309, at the bottom. One frame of 1/60 s closes about 8.3 % of the top's gap and 0.83 %
    // of the bottom's.
    const float targetZ = -(0.01f + 2.99f * 2.0f / 20.0f);
    EXPECT_NEAR(player.stacks[1]->transform().localPosition.z, top.z + (targetZ - top.z) * dt * 5.0f, 1e-5f);
    EXPECT_NEAR(player.stacks[0]->transform().localPosition.z,
                bottom.z + (targetZ * 0.01f - bottom.z) * dt * 5.0f * 0.1f, 1e-6f);
}

TEST_F(PlayerStack, AFactoryOutputIsEmptiedOneItemPerStepWhateverTheCarryLimit) {
    PlayerController& player = Player();
    carry.capacity = 0;
    Carry(player, {&bronze, &bronze});
    ASSERT_FALSE(player.HasCapacity());

    FactorieData level;
    level.capacity = 5;
    fw::GameObject& factoryObject = scene().CreateObject("Factory");
    // The object stays inactive while it is put together, so its components do not start before
    // the factory, data and storage type are set.
    factoryObject.SetActive(false);
    Factorie& factory = factoryObject.AddComponent<Factorie>();
    factory.data = &level;
    auto& storage = factoryObject.AddComponent<Main::Scripts::GamePlay::FactorieSystem::FactorieStorage>();
    storage.factorie = &factory;
    storage.type = StorageType::Output;
    fw::Collider& volume = factoryObject.AddComponent<fw::SphereCollider>();
    volume.isTrigger = true;
    factoryObject.SetActive(true);

    Source& first = Item(bronzeWire);
    Source& second = Item(bronzeWire);
    // The spools go straight into the queue, without a flight to their slots, so their readiness
    // depends on IsInteractable alone.
    for (Source* spool : {&first, &second}) storage.sourceStorage.emplace_back(&spool->gameObject());
    first.IsInteractable = false;
    player.OnTriggerStay(volume);
    EXPECT_EQ(player.stacks.size(), 2u) << "the queue waits for its oldest item";

    first.IsInteractable = true;
    player.OnTriggerStay(volume);
    EXPECT_EQ(player.stacks.size(), 3u);
    EXPECT_EQ(player.stacks.back().Get(), &first);
    // Two more steps for one remaining spool: the second step meets an empty queue and must change
    // nothing.
    player.OnTriggerStay(volume);
    player.OnTriggerStay(volume);
    EXPECT_EQ(player.stacks.size(), 4u);
    EXPECT_EQ(player.stacks.back().Get(), &second);
    EXPECT_TRUE(storage.sourceStorage.empty());
}

// With five items and no drag, the top item's landing lean is the wobble value times 1.125.
class PlayerWobble : public PlayerStack {
protected:
    // Index 4 is the fifth item. At full forward drag its z is −1.125, which reads as −1; a
    // reading of 0.5 is a z of 0.5625.
    float Wobble(PlayerController& player) const { return player.GetElementEasedPosition(4).z / 1.125f; }
};

TEST_F(PlayerWobble, AFullReleaseSwingsForwardThenBackAndSettlesInFourSeconds) {
    PlayerController& player = Player();
    Carry(player, {&bronze, &bronze, &bronze, &bronze, &bronze});
    player.OnDrag({0.0f, 1.0f});
    player.OnReleased();

    float highest = 0.0f;
    float lowest = 0.0f;
    for (int32_t frame = 1; frame <= 240; ++frame) {
        Frames(1);
        const float value = Wobble(player);
        highest = std::max(highest, value);
        lowest = std::min(lowest, value);
        // Frame 89 is the last one before the phase ends at 1.5 s, and the tolerance covers the
        // little still to go.
        if (frame == 89) {
            EXPECT_NEAR(value, 0.5f, 1e-3f) << "forward phase, 1.5 s";
        }
        // The depth of the backward swing is only bounded, between −0.4 and −0.2, so a range is
        // checked here.
        if (frame == 179) {
            EXPECT_LE(value, -0.2f + 1e-3f) << "backward phase, 3 s";
            EXPECT_GE(value, -0.4f - 1e-3f);
        }
    }
    EXPECT_FLOAT_EQ(Wobble(player), 0.0f);
    EXPECT_LE(highest, 0.5f + 1e-6f);
    EXPECT_GE(lowest, -0.4f - 1e-3f);
    Frames(60);
    EXPECT_FLOAT_EQ(Wobble(player), 0.0f);
}

TEST_F(PlayerWobble, ASecondReleaseRestartsFromTheCurrentValueWithNothingOfTheFirstLeft) {
    PlayerController& player = Player();
    Carry(player, {&bronze, &bronze, &bronze, &bronze, &bronze});
    player.OnDrag({0.0f, 1.0f});
    player.OnReleased();
    Frames(60);
    const float reached = Wobble(player);
    ASSERT_GT(reached, 0.4f);

    // A tap with no drag: back to upright from where the column stands.
    player.OnReleased();
    // The second release must replace the first swing. If both ran, the count would be 2 and the
    // old one could push the value up again, which the loop below would catch.
    EXPECT_EQ(fw::Tweens::ActiveCount(), 1);
    float previous = reached;
    for (int32_t frame = 1; frame <= 89; ++frame) {
        Frames(1);
        EXPECT_LE(Wobble(player), previous + 1e-6f) << "frame " << frame;
        previous = Wobble(player);
    }
    EXPECT_NEAR(previous, 0.0f, 1e-3f);
    EXPECT_EQ(fw::Tweens::ActiveCount(), 1);
}

// The capacity pad's signal, with the game's tier records.
class PlayerCapacity : public PlayerStack {
protected:
    // The scene is loaded before a test creates its player, and DataContainer must come out of
    // that load. A fatal failure here keeps the test body from running, so the body can use the
    // instance without checking it.
    void SetUp() override {
        PlayerStack::SetUp();
        fw::SceneManager::RegisterBuilder("capacity", [](fw::Scene& built) {
            const fw::AssetProblems problems = fw::LoadSceneText(TierDataScene,
                                                                 "capacity-test", built);
            EXPECT_TRUE(problems.empty()) << fw::JoinProblems(problems);
        });
        fw::SceneManager::LoadSceneNow("capacity");
        ASSERT_NE(DataContainer::Instance(), nullptr);
    }
};

TEST_F(PlayerCapacity, OnlyLevelsTwoAndThreeChangeTheCarryLevel) {
    PlayerController& player = Player();
    DataContainer& data = *DataContainer::Instance();
    struct Case {
        int32_t level;
        CapacityData* expected;
    };
    const Case cases[] = {{1, &carry}, {0, &carry}, {4, &carry}, {2, data.CapacityLvl2()}, {3, data.CapacityLvl3()}};
    for (const Case& c : cases) {
        // Each case starts from the same carry level, so a level that changes nothing cannot pass
        // on the result of the case before it.
        player.capacityData = &carry;
        GameSignals::OnUpgradeCapacity.Invoke(c.level);
        EXPECT_EQ(player.capacityData.Get(), c.expected) << "level " << c.level;
    }

    player.capacityData = &carry;
    player.SetEnabled(false);
    GameSignals::OnUpgradeCapacity.Invoke(3);
    EXPECT_EQ(player.capacityData.Get(), &carry) << "a disabled player does not listen";
}

}  // namespace
}  // namespace player_test
