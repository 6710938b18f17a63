/*
 * Checks the factory as a whole: the level it starts on, what an upgrade changes and in what
 * order, and when its tutorial hint appears and goes. An upgrade swaps the level record and the
 * machine model, refreshes the storage labels and then raises OnUpgradeGame. The hints follow
 * signals shared by the factories in the scene, so one delivery affects them together.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/GameSignals.h"
#include "resources/FactoryFixture.h"

namespace {

// Notes each level the game moves to, and what the factory's input label read at that moment.
class UpgradeListener : public fw::Behaviour {
public:
    fw::Ref<Factorie> factory;
    std::vector<int32_t> levels;
    std::vector<std::string> labels;
    // Paired with the removal in OnDisable, so that the shared signal does not go on calling a
    // listener that is switched off.
    void OnEnable() override { GameSignals::OnUpgradeGame.Add(this, &UpgradeListener::OnUpgrade); }
    void OnDisable() override { GameSignals::OnUpgradeGame.Remove(this, &UpgradeListener::OnUpgrade); }
    void OnUpgrade(int32_t level) {
        levels.push_back(level);
        labels.push_back(factory->storage->capacityText->text);
    }
};

class FactoryHub : public FactoryFixture {
protected:
    // Adding the component subscribes it before its factory is set, so no upgrade may happen until
    // this returns.
    UpgradeListener& Listener(Factorie& factory) {
        auto& listener = scene().CreateObject("listener").AddComponent<UpgradeListener>();
        listener.factory = &factory;
        return listener;
    }
    static float ModelScale(const Factorie& factory, int32_t index) {
        return factory.models[index]->transform().localScale.x;
    }
    static fw::Animator* Hint(const Factorie& factory) { return factory.GetComponent<fw::Animator>(); }
};

}  // namespace

TEST_F(FactoryHub, StartsOnTheLevelOneMachineWhateverItsRecord) {
    // The factory starts from this same record; its changed level number must not pick the second
    // machine.
    level[0].level = 2;
    Factorie& factory = Factory(false);
    EXPECT_EQ(factory.ActiveModel.Get(), factory.models[0].Get());
    EXPECT_EQ(factory.Data(), &level[0]);
    EXPECT_EQ(factory.Storage(), factory.storage.Get());
}

TEST_F(FactoryHub, EachUpgradeMovesToTheNextRecordAndMachineAndTellsTheGameAfterTheLabels) {
    Factorie& factory = Factory(false);
    UpgradeListener& listener = Listener(factory);
    // Upgrades take the shipped records from the DataContainer, not the fixture's level[1] and
    // level[2], so the expected values are read from there.
    const FactorieData* lvl2 = Tiers().FactorieDataLvl2();
    const FactorieData* lvl3 = Tiers().FactorieDataLvl3();

    factory.Upgrade();
    EXPECT_EQ(factory.Data(), lvl2);
    EXPECT_EQ(factory.ActiveModel.Get(), factory.models[1].Get());
    EXPECT_EQ(Label(*factory.output), fmt::format("0 / {}", lvl2->capacity));
    EXPECT_EQ(Icon(*factory.storage), lvl2->inputSource->sprite.path);
    // One frame over a second, enough for the old machine to shrink to 0 and the new one to grow
    // to 1.
    Frames(61);
    EXPECT_FLOAT_EQ(ModelScale(factory, 0), 0.0f);
    EXPECT_FLOAT_EQ(ModelScale(factory, 1), 1.0f);

    factory.Upgrade();
    EXPECT_EQ(factory.Data(), lvl3);
    EXPECT_EQ(factory.ActiveModel.Get(), factory.models[2].Get());

    // At the top level nothing changes, but the labels refresh and the game still hears of level 3.
    factory.storage->capacityText->text = "stale";
    factory.Upgrade();
    EXPECT_EQ(factory.Data(), lvl3);
    EXPECT_EQ(factory.ActiveModel.Get(), factory.models[2].Get());

    const std::string three = fmt::format("0 / {}", lvl3->capacity);
    EXPECT_EQ(listener.levels, (std::vector<int32_t>{2, 3, 3}));
    // The third label reads as the second does and not "stale", which proves that the refresh came
    // before the signal even with no level left to gain.
    EXPECT_EQ(listener.labels, (std::vector<std::string>{fmt::format("0 / {}", lvl2->capacity), three, three}));
}

TEST_F(FactoryHub, AHigherCapacityLetsTheInputTakeMoreAtOnce) {
    Factorie& factory = Factory(false);
    for (int32_t i = 0; i < 3; ++i) factory.storage->StoreSource(CarriedItem(*oreTemplate).gameObject());
    EXPECT_FALSE(factory.storage->HasCapacity());
    factory.Upgrade();
    EXPECT_TRUE(factory.storage->HasCapacity());
    // The three items stay stored; just the limit beside them rises.
    EXPECT_EQ(Label(*factory.storage), fmt::format("3 / {}", factory.Data()->capacity));
}

TEST_F(FactoryHub, TheHintShowsAtThePickUpAndTheFirstDeliveryAnywhereHidesEveryFactorysHint) {
    Factorie& first = Factory(false);
    Factorie& second = Factory(false);
    PlayerController::OnMineCollect.Invoke();
    ASSERT_NE(Hint(first), nullptr);
    EXPECT_TRUE(Hint(first)->enabled());
    EXPECT_TRUE(Hint(second)->enabled());
    second.transform().localScale = glm::vec3(1.2f);  // where the hint's pulse left it

    first.OnReceiveSource(CarriedItem(*oreTemplate).gameObject());
    // Outlasts the item's half-second flight to its slot.
    Frames(31);
    EXPECT_EQ(Hint(first), nullptr);
    EXPECT_EQ(Hint(second), nullptr);
    // Removing the hint must also undo its pulse, or the factory would stay at 1.2 times its size.
    EXPECT_EQ(second.transform().localScale, glm::vec3(1.0f));
    EXPECT_EQ(first.storage->sourceStorage.size(), 1u);
}

TEST_F(FactoryHub, AFactoryMadeAfterTheDeliveryStepWasShownNeverShowsItsHint) {
    // Written before the factory is built, so that the factory finds the step already done when it
    // wakes.
    fw::PlayerPrefs::SetString("tutorialKey_3", "DONE");
    Factorie& factory = Factory(false);
    Frames(1);
    EXPECT_EQ(Hint(factory), nullptr);
}
