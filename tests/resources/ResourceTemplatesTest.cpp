/*
 * Checks the shipped JSON templates rather than objects built in code. Each test places one or
 * more templates in a scene of their own, finds the components there and compares them with what
 * the game code relies on: the right tier, enough slots, and a hint that finds the parts it
 * animates. Loading that scene replaces the one with the tier records, so anything needed from
 * those is read beforehand.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "resources/Factorie.h"
#include "resources/MineArea.h"
#include "resources/ResourcesFixture.h"

using Main::Scripts::GamePlay::FactorieSystem::FactorieStorage;
using Main::Scripts::GamePlay::MineSystem::MineArea;

namespace {

class ResourceTemplates : public ResourcesFixture {
protected:
    // Places the templates into a fresh scene beside the tier records.
    void Place(const std::string& objects) {
        // Objects are pasted in as they are, so several must be separated by commas, with none
        // after the last.
        const std::string text = R"({ "kind": "scene", "objects": [ )" + objects + "] }";
        // The text is captured by value, so the registered builder does not depend on this
        // function's local.
        fw::SceneManager::RegisterBuilder("placed", [text](fw::Scene& s) {
            const fw::AssetProblems problems = fw::LoadSceneText(text, "placed", s);
            EXPECT_TRUE(problems.empty()) << fw::JoinProblems(problems);
        });
        // A fatal failure leaves this helper but not the test that called it, so the tests assert
        // on what they find before using it.
        ASSERT_TRUE(fw::SceneManager::LoadSceneNow("placed"));
    }
};

}  // namespace

TEST_F(ResourceTemplates, EachItemShowsItsOwnTierOfItsKind) {
    Place(R"({ "id": "a", "template": "templates/ore_bronze.json" },
             { "id": "b", "template": "templates/ore_platinum.json" },
             { "id": "c", "template": "templates/wire_silver.json" })");
    const auto items = scene().FindObjectsOfType<Source>();
    ASSERT_EQ(items.size(), 3u);
    // The checks by index expect the items in the order in which they were placed.
    EXPECT_EQ(items[0]->Data()->type, SourceTypes::Bronze);
    EXPECT_EQ(items[1]->Data()->type, SourceTypes::Platinum);
    EXPECT_EQ(items[2]->Data()->type, SourceTypes::SilverWire);
    for (Source* item : items) {
        ASSERT_EQ(item->models.size(), 3u);
        EXPECT_EQ(item->models[item->currentSource]->localScale, glm::vec3(1.0f));
    }
}

TEST_F(ResourceTemplates, TheFactoryHasASlotForEveryItemOfItsLargestLevelAndStartsOnLevelOne) {
    const int32_t largest = Tiers().FactorieDataLvl3()->capacity;  // read before the tier records' scene goes
    Place(R"({ "id": "factory", "template": "templates/factory.json" },
             { "id": "mine", "template": "templates/mine.json" })");
    Factorie* factory = scene().FindObjectOfType<Factorie>();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory->Data()->level, 1);
    EXPECT_EQ(factory->ActiveModel.Get(), factory->models[0].Get());
    for (FactorieStorage* storage : {factory->storage.Get(), factory->output.Get()}) {
        // A stored item goes to the slot of the new count, so the last item of a full storage
        // needs slot number capacity - 1 to exist.
        EXPECT_GE(static_cast<int32_t>(storage->storePoints.size()), largest);
        EXPECT_EQ(storage->capacityText->text, "0 / " + std::to_string(factory->Data()->capacity));
    }
    MineArea* mine = scene().FindObjectOfType<MineArea>();
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->source->type, SourceTypes::Bronze);
    EXPECT_EQ(mine->sourceModels.size(), 3u);
}

// The deposit's hint is its own animator (the second tutorial step enables it). It must find what it
// animates in the shipped deposit and make the tier-1 look's crystals pulse, not warn and leave them
// still; and it must leave the look's own scale alone, which the tier changes shrink and grow.
TEST_F(ResourceTemplates, TheDepositsHintPulsesTheCrystalsOfItsFirstLook) {
    Place(R"({ "id": "mine", "template": "templates/mine.json" })");
    MineArea* mine = scene().FindObjectOfType<MineArea>();
    ASSERT_NE(mine, nullptr);
    fw::Animator* hint = mine->GetComponentInChildren<fw::Animator>(true);
    ASSERT_NE(hint, nullptr);
    fw::Transform& look = mine->sourceModels[0]->transform();
    // Without children the loops below would check nothing and the test would pass.
    ASSERT_GT(look.childCount(), 0);
    std::vector<glm::vec3> resting;
    // Taken before the hint starts, because the pulse is judged relative to each crystal's own
    // size.
    for (int i = 0; i < look.childCount(); ++i) resting.push_back(look.GetChild(i)->localScale);
    // Capturing begins after loading, so that just the hint's own messages count.
    fw::LogCapture log;
    hint->SetEnabled(true);
    std::vector<float> largest(resting.size(), 0.0f);
    // Covers 0.8 s one frame at a time, so that the largest size is caught whenever it comes.
    for (int frame = 0; frame < 48; ++frame) {
        fw::Engine::RunFrames(1);
        for (int i = 0; i < look.childCount(); ++i)
            largest[size_t(i)] = std::max(largest[size_t(i)], look.GetChild(i)->localScale.y / resting[size_t(i)].y);
        EXPECT_EQ(look.localScale, glm::vec3(1.0f)) << "frame " << frame;
    }
    // The text is evaluated even when the check passes, so the first line is read only if there is
    // one.
    EXPECT_TRUE(log.lines().empty()) << (log.lines().empty() ? "" : log.Texts().front());
    for (size_t i = 0; i < largest.size(); ++i) {
        // A crystal resting at a height of 0.4, for example, must peak above 0.42 and below 0.5.
        EXPECT_GT(largest[i], 1.05f) << "crystal " << i;
        EXPECT_LT(largest[i], 1.25f) << "crystal " << i;
    }
}
