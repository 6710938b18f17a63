#include <gtest/gtest.h>

#include "platform/assets/SceneFile.h"
#include "platform/log/Log.h"
#include "resources/FactoryFixture.h"

namespace {

class FactoryProcessor : public FactoryFixture {
protected:
    void SetUp() override {
        FactoryFixture::SetUp();
        factory = &Factory();
    }
    Source& StoreOre() {
        Source& item = CarriedItem(*oreTemplate);
        factory->storage->StoreSource(item.gameObject());
        return item;
    }
    FactorieModel& Model(int32_t index) const { return *factory->models[index]; }
    // The item sitting on a model's moving part, if any.
    static Source* Riding(const FactorieModel& model) {
        for (auto& child : model.AnimateTarget()->gameObject().children())
            if (Source* s = child->GetComponent<Source>()) return s;
        return nullptr;
    }
    size_t InputCount() const { return factory->storage->sourceStorage.size(); }
    size_t OutputCount() const { return factory->output->sourceStorage.size(); }
    // The first poll (0.5 s) takes the ore; its flight to the mouth lasts the 0.5 s interval.
    static void UntilInTheMachine() { Frames(62); }

    Factorie* factory = nullptr;
};

}  // namespace

TEST_F(FactoryProcessor, TurnsTheOldestOreIntoASpoolAtTheChangeFrameAndSendsItOutWhenTheAnimationEnds) {
    Source& first = StoreOre();
    Source& second = StoreOre();
    Frames(29);
    EXPECT_EQ(InputCount(), 2u);  // no poll yet
    Frames(2);
    EXPECT_EQ(InputCount(), 1u);
    EXPECT_EQ(Label(*factory->storage), "1 / 3");
    Frames(31);
    ASSERT_EQ(Riding(Model(0)), &first);
    EXPECT_NEAR(glm::distance(first.transform().position(), Model(0).InitialTarget()->position()), 0.0f, 1e-4f);

    const fw::Ref<Source> ore = &first;
    Model(0).SourceChangeFrame();
    Source* spool = nullptr;
    for (auto& child : Model(0).AnimateTarget()->gameObject().children())
        if (Source* s = child->GetComponent<Source>(); s && s != &first) spool = s;
    ASSERT_NE(spool, nullptr);
    EXPECT_EQ(spool->Data()->type, SourceTypes::BronzeWire);
    EXPECT_FALSE(spool->IsInteractable);
    EXPECT_EQ(spool->transform().localPosition, glm::vec3(0.0f));
    Frames(16);  // 0.25 s: the ore has shrunk away and is gone, the spool has grown
    EXPECT_EQ(ore.Get(), nullptr);
    EXPECT_EQ(CountItems(SourceTypes::Bronze), 1);  // the second ore only
    EXPECT_EQ(spool->transform().localScale, glm::vec3(0.75f));

    Model(0).CompleteAnimation();
    EXPECT_EQ(spool->transform().parent(), nullptr);
    EXPECT_EQ(OutputCount(), 1u);
    EXPECT_EQ(InputCount(), 0u);                       // the next ore started at once, without waiting for a poll
    EXPECT_EQ(factory->output->GetSource(), nullptr);  // still flying to its slot
    Frames(31);
    EXPECT_TRUE(spool->IsInteractable);
    Frames(1);
    EXPECT_EQ(Riding(Model(0)), &second);
    EXPECT_EQ(factory->output->GetSource(), spool);
}

TEST_F(FactoryProcessor, AFullOutputLeavesTheOreWaitingUntilThePlayerTakesASpool) {
    for (int32_t i = 0; i < 3; ++i) factory->output->StoreSource(CarriedItem(*wireTemplate).gameObject());
    StoreOre();
    Frames(120);
    EXPECT_EQ(InputCount(), 1u);
    ASSERT_NE(factory->output->GetSource(), nullptr);
    Frames(31);
    EXPECT_EQ(InputCount(), 0u);
}

TEST_F(FactoryProcessor, AnOreThatIsNotYetInteractableHoldsUpTheQueue) {
    Source& blocked = StoreOre();
    StoreOre();
    blocked.IsInteractable = false;
    Frames(120);
    EXPECT_EQ(InputCount(), 2u);
    blocked.IsInteractable = true;
    Frames(31);
    EXPECT_EQ(InputCount(), 1u);
}

TEST_F(FactoryProcessor, AnUpgradeInsideTheMachineFinishesOnTheOldModelWithASpoolOfTheNewRecord) {
    Source& ore = StoreOre();
    UntilInTheMachine();
    ASSERT_EQ(Riding(Model(0)), &ore);
    factory->UpdateData(&level[1]);
    factory->ActiveModel = factory->models[1];

    Model(0).SourceChangeFrame();
    Source* spool = Riding(Model(1));
    ASSERT_NE(spool, nullptr);
    EXPECT_EQ(spool->Data()->type, SourceTypes::SilverWire);
    Model(0).CompleteAnimation();
    EXPECT_EQ(OutputCount(), 1u);

    // The new model's events find no process waiting on them.
    Model(1).SourceChangeFrame();
    Model(1).CompleteAnimation();
    EXPECT_EQ(OutputCount(), 1u);
    EXPECT_EQ(CountItems(SourceTypes::SilverWire), 1);
}

TEST_F(FactoryProcessor, AnUpgradeDuringTheFlightInSendsTheOreIntoTheNewMachine) {
    Source& ore = StoreOre();
    Frames(40);  // taken, on its way to the level-1 mouth
    ASSERT_EQ(InputCount(), 0u);
    factory->UpdateData(&level[1]);
    factory->ActiveModel = factory->models[1];
    Frames(22);
    ASSERT_EQ(Riding(Model(1)), &ore);

    Model(0).SourceChangeFrame();  // the machine that is not working: ignored
    EXPECT_EQ(CountItems(SourceTypes::SilverWire), 0);
    Model(1).SourceChangeFrame();
    Model(1).CompleteAnimation();
    EXPECT_EQ(OutputCount(), 1u);
    EXPECT_EQ(CountItems(SourceTypes::SilverWire), 1);
}

TEST_F(FactoryProcessor, AShortAnimationDoesNotLetTheShrinkingOreTakeTheNextOneWithIt) {
    Source& first = StoreOre();
    Source& second = StoreOre();
    UntilInTheMachine();
    ASSERT_EQ(Riding(Model(0)), &first);
    // The end comes before the 0.25 s shrink of the first ore is over; the second is already flying in.
    Model(0).SourceChangeFrame();
    Model(0).CompleteAnimation();
    ASSERT_EQ(InputCount(), 0u);
    const fw::Ref<Source> next = &second;
    Frames(32);
    ASSERT_NE(next.Get(), nullptr);
    EXPECT_EQ(Riding(Model(0)), &second);
    Model(0).SourceChangeFrame();
    Model(0).CompleteAnimation();
    EXPECT_EQ(OutputCount(), 2u);
}

// A factory file with an empty machine list loads (a list cannot be refused for being empty), says so
// once, and its processor leaves the ore where it is instead of reaching for a machine.
TEST_F(FactoryFixture, AnEmptyMachineListIsReportedOnceAndStopsNothingElse) {
    fw::LogCapture log;
    fw::SceneManager::RegisterBuilder("no-machines", [](fw::Scene& built) {
        const fw::AssetProblems problems = fw::LoadSceneText(R"({ "kind": "scene", "objects": [
          { "id": "factory", "name": "Factory", "components": [ { "type": "Factorie", "fields": {
              "data": { "asset": "data/factory_level1.json" },
              "storage": { "object": "storage" }, "output": { "object": "output" }, "models": [] } } ] },
          { "id": "storage", "components": [ { "type": "FactorieStorage", "fields": { "factorie": { "object": "factory" } } } ] },
          { "id": "output", "components": [ { "type": "FactorieStorage", "fields": {
              "factorie": { "object": "factory" }, "type": "Output" } } ] },
          { "id": "processor", "components": [ { "type": "FactorieProcessor", "fields": {
              "factorie": { "object": "factory" }, "storage": { "object": "storage" }, "output": { "object": "output" } } } ] }
        ] })", "scenes/no-machines.json", built);
        EXPECT_TRUE(problems.empty()) << fw::JoinProblems(problems);
    });
    ASSERT_TRUE(fw::SceneManager::LoadSceneNow("no-machines"));
    Factorie& factory = *scene().FindObjectOfType<Factorie>();
    Source& ore = CarriedItem(*oreTemplate);
    factory.storage->StoreSource(ore.gameObject());
    Frames(120);
    EXPECT_EQ(log.Count("Factorie on 'Factory': 'models' is empty, so the machine cannot run"), 1);
    EXPECT_EQ(factory.storage->sourceStorage.size(), 1u);
}
