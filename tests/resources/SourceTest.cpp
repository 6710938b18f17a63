/*
 * Checks how a loose ore item changes tier, shakes and is picked up, by stepping a small scene
 * frame by frame. Item() builds the object with a body, a collider, three model children and
 * pointers to the fixture's three records. The tests then drive it through OnUpgrade, the
 * OnUpgradeGame signal or Loot, and read back the tier index, the components and the models' local
 * transforms. A frame is 1/60 s, so the frame counts are durations chosen to fall inside or just
 * past a tween.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "core/GameSignals.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "resources/Source.h"
#include "support/EngineFixture.h"

using Main::Scripts::GamePlay::SourceSystem::Source;

namespace {

// A loose ore piece with a body, a collider and a model per tier; nothing below it moves it but its own
// shake and tier tweens.
class SourceItem : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        fw::Physics::Reset();
        tiers[0].type = SourceTypes::Bronze;
        tiers[1].type = SourceTypes::Silver;
        tiers[2].type = SourceTypes::Platinum;
    }
    void TearDown() override {
        EngineFixture::TearDown();
        fw::Physics::Reset();
    }

    // The tier index is set after AddComponent, and the model scales are made to match it by hand:
    // Item(1) gives scales 0, 1, 0. Gravity is off so that the body does not fall during the long
    // waits.
    Source& Item(int32_t currentSource = 0) {
        fw::GameObject& go = scene().CreateObject("ore");
        go.transform().localPosition = {0.0f, 5.0f, 0.0f};
        go.AddComponent<fw::Rigidbody>().useGravity = false;
        go.AddComponent<fw::SphereCollider>();
        Source& source = go.AddComponent<Source>();
        source.currentSource = currentSource;
        // datasets and models run in parallel: the same index has to mean the same tier in both.
        for (int32_t i = 0; i < 3; ++i) {
            fw::GameObject& model = scene().CreateObject("tier" + std::to_string(i + 1), &go.transform());
            model.transform().localScale = glm::vec3(i == currentSource ? 1.0f : 0.0f);
            source.datasets.emplace_back(&tiers[i]);
            source.models.emplace_back(&model.transform());
        }
        return source;
    }
    static glm::quat ModelRotation(const Source& s, int32_t tier) { return s.models[tier]->localRotation; }
    static float ModelScale(const Source& s, int32_t tier) { return s.models[tier]->localScale.x; }
    // q and -q are the same rotation, hence the absolute value. w is the cosine of half the angle,
    // so this accepts a tilt of up to about 0.16 degrees.
    static bool Upright(const glm::quat& q) { return std::abs(q.w) > 1.0f - 1e-6f; }

    SourceData tiers[3];
};

}  // namespace

TEST_F(SourceItem, DataIsTheRecordOfTheShownTier) {
    Source& item = Item(1);
    EXPECT_EQ(item.Data(), &tiers[1]);
    EXPECT_EQ(item.Data()->type, SourceTypes::Silver);
}

TEST_F(SourceItem, TierChangeMovesOnlyForwardAndOnlyToLevelsTwoAndThree) {
    struct Case {
        int32_t from;
        int32_t level;
        int32_t expected;
    };
    // Levels count from 1 and tier indices from 0, so level 2 leads to index 1. {2, 2, 2} is a
    // step back and is ignored, as are levels outside 2 and 3.
    const Case cases[] = {
        {0, 1, 0}, {0, 0, 0}, {0, 4, 0}, {0, -2, 0}, {0, 2, 1}, {0, 3, 2}, {1, 2, 1}, {2, 2, 2}, {1, 3, 2}, {2, 3, 2},
    };
    for (const Case& c : cases) {
        Source& item = Item(c.from);
        item.OnUpgrade(c.level);
        EXPECT_EQ(item.currentSource, c.expected) << "tier index " << c.from << ", level " << c.level;
        EXPECT_EQ(item.Data(), &tiers[c.expected]);
    }
}

TEST_F(SourceItem, AFactoryLevelReachesEveryEnabledItemThroughTheSignalAndOnlyOnce) {
    Source& item = Item(0);
    Source& disabled = Item(0);
    disabled.SetEnabled(false);
    GameSignals::OnUpgradeGame.Invoke(2);
    Frames(70);  // both tier tweens done
    EXPECT_EQ(item.currentSource, 1);
    EXPECT_EQ(disabled.currentSource, 0);
    EXPECT_FLOAT_EQ(ModelScale(item, 0), 0.0f);
    EXPECT_FLOAT_EQ(ModelScale(item, 1), 1.0f);

    // The same level again: nothing shrinks, nothing grows.
    item.models[1]->localScale = glm::vec3(0.5f);
    // The 0.5 is a marker: a repeated growth would end on 1 and a shrink on 0.
    GameSignals::OnUpgradeGame.Invoke(2);
    Frames(70);
    EXPECT_EQ(item.currentSource, 1);
    EXPECT_FLOAT_EQ(ModelScale(item, 1), 0.5f);
}

TEST_F(SourceItem, AJumpFromTierOneToLevelThreeLeavesTheTierTwoModelAlone) {
    Source& item = Item(0);
    item.models[1]->localScale = glm::vec3(0.3f);
    item.OnUpgrade(3);
    Frames(31);
    EXPECT_FLOAT_EQ(ModelScale(item, 0), 0.0f);  // 0.5 s shrink done
    EXPECT_LT(ModelScale(item, 2), 1.0f);        // 1 s growth still under way
    // 61 frames in all, about 1.02 s. Growth that waited for the shrink would need 1.5 s, so this
    // also shows that the two tweens run side by side.
    Frames(30);
    EXPECT_FLOAT_EQ(ModelScale(item, 2), 1.0f);
    EXPECT_FLOAT_EQ(ModelScale(item, 1), 0.3f);
}

TEST_F(SourceItem, ALooseItemFirstTwitchesTwoAndAHalfSecondsAfterItAppears) {
    Source& item = Item(0);
    Frames(150);  // 2.5 s: the routine wakes in this frame's routine stage; the shake moves from the next
    EXPECT_TRUE(Upright(ModelRotation(item, 0)));
    Frames(3);
    EXPECT_FALSE(Upright(ModelRotation(item, 0)));
    Frames(60);  // a one-second shake ends on its start rotation
    EXPECT_TRUE(Upright(ModelRotation(item, 0)));
}

TEST_F(SourceItem, LootingMidShakeFreezesThePoseDropsThePhysicsAndEndsTheTwitching) {
    Source& item = Item(0);
    // About 2.67 s, some ten frames into the first shake.
    Frames(160);
    const glm::quat pose = ModelRotation(item, 0);
    ASSERT_FALSE(Upright(pose));
    item.Loot();
    Frames(1);
    EXPECT_EQ(ModelRotation(item, 0), pose);
    EXPECT_EQ(item.GetComponent<fw::Rigidbody>(), nullptr);
    EXPECT_EQ(item.GetComponent<fw::Collider>(), nullptr);
    EXPECT_TRUE(item.IsInteractable);
    Frames(300);  // past several wake-ups of the routine: no new shake
    EXPECT_EQ(ModelRotation(item, 0), pose);
}

TEST_F(SourceItem, AnItemThatIsNotInteractableCannotBeLooted) {
    Source& item = Item(0);
    item.SetInteractableStatus(false);
    item.Loot();
    // Five frames past the first wake-up, so a tilt here shows that the refused Loot left the
    // routine running.
    Frames(155);
    EXPECT_NE(item.GetComponent<fw::Rigidbody>(), nullptr);
    EXPECT_NE(item.GetComponent<fw::Collider>(), nullptr);
    EXPECT_FALSE(Upright(ModelRotation(item, 0)));  // still shaking
}
