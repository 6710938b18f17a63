#include <gtest/gtest.h>

#include "resources/FactoryFixture.h"

namespace {

// Counts the deliveries the factories announce.
class DeliveryCounter : public fw::Behaviour {
public:
    int32_t count = 0;
    void OnEnable() override { PlayerController::OnBringSourceToFactorie.Add(this, &DeliveryCounter::OnDelivery); }
    void OnDisable() override { PlayerController::OnBringSourceToFactorie.Remove(this, &DeliveryCounter::OnDelivery); }
    void OnDelivery() { ++count; }
};

class FactoryInput : public FactoryFixture {
protected:
    // Stands the player in the factory's input volume carrying items of these kinds, bottom first.
    PlayerController& CarryingPlayer(std::initializer_list<bool> oreOrWire) {
        PlayerController& player = Player({-5.0f, 0.0f, 0.0f});
        for (bool isOre : oreOrWire) Carry(player, isOre);
        return player;
    }
    void Carry(PlayerController& player, bool isOre) {
        player.OnReceiveStackElement(SpawnItem(isOre ? *oreTemplate : *wireTemplate, {0.0f, 0.0f, 20.0f}));
    }
    static int32_t Carried(const PlayerController& player, SourceTypes type) {
        int32_t n = 0;
        for (auto& s : player.stacks)
            if (s && s->Data()->type == type) ++n;
        return n;
    }
    DeliveryCounter& Counter() { return scene().CreateObject("counter").AddComponent<DeliveryCounter>(); }
};

}  // namespace

TEST_F(FactoryInput, UnloadsOneOreAnIntervalUntilTheStorageIsFullAndLeavesOtherKindsOnTheStack) {
    Factorie& factory = Factory(false);
    DeliveryCounter& deliveries = Counter();
    PlayerController& player = CarryingPlayer({true, false, true, true, true});
    FactorieStorage& storage = *factory.storage;

    Frames(3);  // the first step inside takes one at once
    EXPECT_EQ(storage.sourceStorage.size(), 1u);
    EXPECT_EQ(deliveries.count, 1);
    Frames(24);  // 0.45 s: the 0.5 s cooldown still runs
    EXPECT_EQ(storage.sourceStorage.size(), 1u);
    Frames(12);
    EXPECT_EQ(storage.sourceStorage.size(), 2u);
    Frames(60);
    EXPECT_EQ(storage.sourceStorage.size(), 3u);
    EXPECT_EQ(Label(storage), "3 / 3");
    Frames(120);  // full: the last ore stays on the stack, as does the spool
    EXPECT_EQ(storage.sourceStorage.size(), 3u);
    EXPECT_EQ(deliveries.count, 3);
    EXPECT_EQ(Carried(player, SourceTypes::Bronze), 1);
    EXPECT_EQ(Carried(player, SourceTypes::BronzeWire), 1);

    // A slot frees up: the waiting input takes the next ore on its next step.
    ASSERT_NE(storage.GetSource(), nullptr);
    Frames(2);
    EXPECT_EQ(storage.sourceStorage.size(), 3u);
    EXPECT_EQ(Carried(player, SourceTypes::Bronze), 0);
    EXPECT_EQ(deliveries.count, 4);
}

TEST_F(FactoryInput, AStackWithoutTheInputKindStillRestartsTheCooldown) {
    Factorie& factory = Factory(false);
    PlayerController& player = CarryingPlayer({false});
    Frames(6);  // the first check found nothing to take
    EXPECT_TRUE(factory.storage->sourceStorage.empty());
    Carry(player, true);
    Frames(12);  // 0.3 s since that check
    EXPECT_TRUE(factory.storage->sourceStorage.empty());
    Frames(18);
    EXPECT_EQ(factory.storage->sourceStorage.size(), 1u);
    EXPECT_EQ(Carried(player, SourceTypes::BronzeWire), 1);
}

TEST_F(FactoryInput, AfterAnUpgradeOnlyTheNewInputKindIsUnloaded) {
    Factorie& factory = Factory(false);
    PlayerController& player = Player({-5.0f, 0.0f, 0.0f});
    Carry(player, true);  // carried through the upgrade: it moves on to silver with the factory
    factory.Upgrade();
    ASSERT_EQ(factory.Data()->inputSource->type, SourceTypes::Silver);
    Carry(player, true);  // made after the upgrade from the tier-1 template: stays bronze

    Frames(120);
    EXPECT_EQ(factory.storage->sourceStorage.size(), 1u);
    EXPECT_EQ(Carried(player, SourceTypes::Silver), 0);
    EXPECT_EQ(Carried(player, SourceTypes::Bronze), 1);
}
