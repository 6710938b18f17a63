/*
 * Checks how a factory's input and output storages count, place and hand out items. The processor
 * is off, so items move just when a test stores or takes them. Storing changes the label at once,
 * while the item flies to its slot for half a second; position checks therefore run frames first
 * and count checks do not. Taking works from the front of sourceStorage, oldest first.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "resources/FactoryFixture.h"

namespace {

class FactoryStorage : public FactoryFixture {
protected:
    Source& Ore() { return CarriedItem(*oreTemplate); }
    static glm::vec3 At(const Source& s) { return s.transform().position(); }
    static void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
        EXPECT_NEAR(glm::distance(a, b), 0.0f, 1e-4f) << a.x << "," << a.y << "," << a.z;
    }
};

}  // namespace

TEST_F(FactoryStorage, LabelsAndIconsShowTheCountTheCapacityAndTheKindHeld) {
    Factorie& factory = Factory(false);
    EXPECT_EQ(Label(*factory.storage), "0 / 3");
    EXPECT_EQ(Label(*factory.output), "0 / 3");
    EXPECT_EQ(Icon(*factory.storage), ore[0].sprite.path);
    EXPECT_EQ(Icon(*factory.output), wire[0].sprite.path);
    EXPECT_EQ(factory.storage->GetSource(), nullptr);

    factory.storage->StoreSource(Ore().gameObject());
    factory.storage->StoreSource(Ore().gameObject());
    // No frame has run yet: the count follows the storing, not the landing.
    EXPECT_EQ(Label(*factory.storage), "2 / 3");
    EXPECT_TRUE(factory.storage->HasCapacity());
    factory.storage->StoreSource(Ore().gameObject());
    EXPECT_EQ(Label(*factory.storage), "3 / 3");
    EXPECT_FALSE(factory.storage->HasCapacity());
}

TEST_F(FactoryStorage, AStoredItemLandsInTheSlotOfTheNewCountUprightAndSizedForItsSide) {
    Factorie& factory = Factory(false);
    Source& first = Ore();
    // Tilted beforehand, so that the rotation check at the end proves that storing turns an item
    // upright.
    first.transform().localRotation = glm::quat(glm::radians(glm::vec3(30.0f, 60.0f, 0.0f)));
    Source& second = Ore();
    Source& spool = SpawnItem(*wireTemplate, {0.0f, 0.0f, 8.0f});
    int32_t landed = 0;
    factory.storage->StoreSource(first.gameObject());
    factory.storage->StoreSource(second.gameObject());
    factory.output->StoreSource(spool.gameObject(), [&landed] { ++landed; });

    // At 60 frames a second, 29 frames make 0.483 s and 31 make 0.517 s, so the callback must fire
    // between the two checks.
    Frames(29);  // just short of the 0.5 s flight
    EXPECT_EQ(landed, 0);
    Frames(2);
    EXPECT_EQ(landed, 1);
    // The first item makes the count 1 and takes index 0, at (-2, 0, 0); the second takes index 1,
    // half a unit higher.
    ExpectNear(At(first), Slot(*factory.storage, 0));
    ExpectNear(At(second), Slot(*factory.storage, 1));
    ExpectNear(At(spool), Slot(*factory.output, 0));
    EXPECT_EQ(first.transform().localScale, glm::vec3(1.25f));
    EXPECT_EQ(spool.transform().localScale, glm::vec3(0.75f));
    // A quaternion and its negative are the same rotation, so w may be near 1 or -1.
    EXPECT_NEAR(std::abs(first.transform().rotation().w), 1.0f, 1e-5f);
}

TEST_F(FactoryStorage, HandsOutTheOldestItemOnlyOnceThatOneIsInteractable) {
    Factorie& factory = Factory(false);
    FactorieStorage& output = *factory.output;
    Source& oldest = SpawnItem(*wireTemplate, {0.0f, 0.0f, 5.0f});
    Source& younger = SpawnItem(*wireTemplate, {0.0f, 0.0f, 6.0f});
    oldest.IsInteractable = false;
    output.StoreSource(oldest.gameObject());
    output.StoreSource(younger.gameObject());
    // The younger item is free to go, but a locked item at the front holds up the queue.
    EXPECT_EQ(output.GetSource(), nullptr);
    EXPECT_EQ(Label(output), "2 / 3");

    oldest.IsInteractable = true;
    EXPECT_EQ(output.GetSource(), &oldest);
    EXPECT_EQ(output.GetSource(), &younger);
    EXPECT_EQ(output.GetSource(), nullptr);
    EXPECT_EQ(Label(output), "0 / 3");
}

TEST_F(FactoryStorage, TakingFromTheFrontLeavesTheOthersInPlaceAndTheNextGoesToTheSlotOfTheNewCount) {
    Factorie& factory = Factory(false);
    FactorieStorage& storage = *factory.storage;
    Source& a = Ore();
    Source& b = Ore();
    storage.StoreSource(a.gameObject());
    storage.StoreSource(b.gameObject());
    Frames(31);
    // The count drops to 1, yet b stays at index 1 and leaves index 0 empty.
    ASSERT_EQ(storage.GetSource(), &a);
    Source& c = Ore();
    storage.StoreSource(c.gameObject());  // count 2 again: the second slot, where b already sits
    Frames(31);
    ExpectNear(At(b), Slot(storage, 1));
    ExpectNear(At(c), Slot(storage, 1));
    ASSERT_EQ(storage.sourceStorage.size(), 2u);
    // The list closes up although the items do not move: b is now first in line.
    EXPECT_EQ(storage.sourceStorage[0].Get(), &b.gameObject());

    storage.RemoveSource(a.gameObject());  // not stored any more: nothing changes
    EXPECT_EQ(storage.sourceStorage.size(), 2u);
    EXPECT_EQ(Label(storage), "2 / 3");
}

TEST_F(FactoryStorage, TheOutputPanelShowsAnEmptyCountTheCapacityAndTheSpoolIcon) {
    Factorie& factory = Factory(false);
    auto panel = fw::GameObject::CreateDetached("panel");
    auto& display = panel->AddComponent<FactorieOutput>();
    display.factorie = &factory;
    display.capacityText = &panel->CreateChild("label").AddComponent<fw::Text>();
    display.outputSourceSprite = &panel->CreateChild("icon").AddComponent<fw::Image>();
    // No frame runs between adopting the panel and the checks, so it must fill itself in on
    // entering the scene.
    FactorieOutput& shown = *scene().Adopt(std::move(panel)).GetComponent<FactorieOutput>();
    EXPECT_EQ(shown.capacityText->text, "0 / 3");
    EXPECT_EQ(shown.outputSourceSprite->sprite.path, wire[0].sprite.path);
}
