#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "resources/ResourcesFixture.h"
#include "resources/TrashArea.h"

using Main::Scripts::GamePlay::TrashArea::TrashArea;

namespace {

// A trash volume at (5, 0, 0) with its target point 3 units above; the player carries ore, a spool and
// ore again, bottom first.
class Trash : public ResourcesFixture {
protected:
    void SetUp() override {
        ResourcesFixture::SetUp();
        fw::GameObject& area = scene().CreateObject("trash");
        area.transform().localPosition = {5.0f, 0.0f, 0.0f};
        auto& volume = area.AddComponent<fw::BoxCollider>();
        volume.isTrigger = true;
        volume.size = glm::vec3(3.0f);
        fw::GameObject& target = scene().CreateObject("target", &area.transform());
        target.transform().localPosition = {0.0f, 3.0f, 0.0f};
        area.AddComponent<TrashArea>().targetPoint = &target.transform();
        player = &Player(Away);
    }
    Source& Carry(const fw::GameObject& prefab) {
        Source& item = SpawnItem(prefab, {0.0f, 0.0f, 20.0f});
        player->OnReceiveStackElement(item);
        return item;
    }
    void StandAt(const glm::vec3& where) { player->transform().localPosition = where; }

    static constexpr glm::vec3 Inside{5.0f, 0.0f, 0.0f};
    static constexpr glm::vec3 Away{-10.0f, 0.0f, 0.0f};
    PlayerController* player = nullptr;
};

}  // namespace

TEST_F(Trash, DiscardsTheBottomItemOfAnyKindAboutEveryFifthOfASecond) {
    Source& first = Carry(*oreTemplate);
    Source& second = Carry(*wireTemplate);
    Source& third = Carry(*oreTemplate);
    const fw::Ref<Source> gone = &first;
    Frames(31);  // the pick-up flights are over
    StandAt(Inside);

    Frames(10);
    EXPECT_EQ(player->stacks.size(), 3u);
    Frames(6);  // about 0.22 s inside
    ASSERT_EQ(player->stacks.size(), 2u);
    EXPECT_EQ(player->stacks[0].Get(), &second);
    EXPECT_EQ(first.transform().parent(), nullptr);
    Frames(12);
    ASSERT_EQ(player->stacks.size(), 1u);
    EXPECT_EQ(player->stacks[0].Get(), &third);

    StandAt(Away);
    Frames(20);  // half a second after the first discard: at the target point, now shrinking
    ASSERT_NE(gone.Get(), nullptr);
    EXPECT_NEAR(glm::distance(first.transform().position(), glm::vec3(5.0f, 3.0f, 0.0f)), 0.0f, 1e-3f);
    Frames(32);
    EXPECT_EQ(gone.Get(), nullptr);
    EXPECT_EQ(player->stacks.size(), 1u);
}

TEST_F(Trash, WithNothingToDiscardTheCountdownStillStartsOverEachTimeItRunsOut) {
    StandAt(Inside);
    Frames(18);  // ran out once with an empty stack, then started again from 1
    Carry(*oreTemplate);
    Frames(3);
    EXPECT_EQ(player->stacks.size(), 1u);
    Frames(9);
    EXPECT_TRUE(player->stacks.empty());
}

TEST_F(Trash, TheCountdownGoesOnFromWhereItStoppedWhenThePlayerComesBack) {
    Carry(*oreTemplate);
    Frames(31);
    StandAt(Inside);
    Frames(7);  // about 0.1 s inside: the countdown is part-way down
    StandAt(Away);
    Frames(30);
    EXPECT_EQ(player->stacks.size(), 1u);

    StandAt(Inside);
    Frames(6);
    EXPECT_EQ(player->stacks.size(), 1u);
    Frames(5);  // sooner than the 0.22 s that a full countdown would need
    EXPECT_TRUE(player->stacks.empty());
}
