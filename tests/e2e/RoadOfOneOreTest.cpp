// The production loop as a player plays it: the production scene from its file, a finger on the
// joystick, and one piece of ore from the deposit through the factory to a spool on the player's back.
// The finger is steered towards each target from where the player stands every frame, so the walk
// does not depend on speeds or distances staying what they are today.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "e2e/ProductionScene.h"
#include "platform/anim/Animator.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "player/PlayerAnimationController.h"
#include "player/PlayerController.h"
#include "resources/Factorie.h"
#include "resources/MineArea.h"
#include "resources/Source.h"

namespace {

using Main::Scripts::GamePlay::FactorieSystem::FactorieStorage;
using Main::Scripts::GamePlay::MineSystem::MineArea;
using Main::Scripts::GamePlay::Player::PlayerAnimationController;
using Main::Scripts::GamePlay::Player::PlayerController;
using Main::Scripts::GamePlay::SourceSystem::Source;

// Where the finger goes down: the lower middle of the default 540 x 960 screen, inside the input panel.
constexpr glm::vec2 PressPoint{270.0f, 240.0f};
// Further than the joystick's radius (150 canvas units, 75 pixels at this screen's scale): full speed.
constexpr float DragPixels = 100.0f;
// Ten seconds of play: far more than any step of the road takes.
constexpr int32_t StepLimit = 600;

// Writes down the moments of the road in the order the game tells them.
class RoadLog : public fw::Behaviour {
public:
    std::vector<std::string> events;

    void OnEnable() override {
        PlayerController::OnMineCollect.Add(this, &RoadLog::OnMineCollect);
        PlayerController::OnBringSourceToFactorie.Add(this, &RoadLog::OnBringSourceToFactorie);
    }
    void OnDisable() override {
        PlayerController::OnMineCollect.Remove(this, &RoadLog::OnMineCollect);
        PlayerController::OnBringSourceToFactorie.Remove(this, &RoadLog::OnBringSourceToFactorie);
    }

    void OnMineCollect() { events.push_back("collect"); }
    void OnBringSourceToFactorie() { events.push_back("deliver"); }
    void OnSwing() { events.push_back("swing"); }
    void OnChangeFrame() { events.push_back("change"); }
    void OnAnimationComplete() { events.push_back("complete"); }

    int32_t Count(const std::string& name) const {
        return static_cast<int32_t>(std::count(events.begin(), events.end(), name));
    }
};

class RoadOfOneOre : public ProductionScene {
protected:
    void SetUp() override {
        ProductionScene::SetUp();
        if (HasFatalFailure()) return;
        log = &scene().CreateObject("RoadLog").AddComponent<RoadLog>();
        player->GetComponent<PlayerAnimationController>()->OnMineAnimationCompleteEvent.Add(log, &RoadLog::OnSwing);
        FactorieModel* machine = factory->ActiveModel.Get();
        ASSERT_NE(machine, nullptr);
        machine->OnSourceChangeFrame.Add(log, &RoadLog::OnChangeFrame);
        machine->OnAnimationComplete.Add(log, &RoadLog::OnAnimationComplete);
        Frames(1);  // the joystick sets itself up on its first frame
    }
    void TearDown() override {
        fw::ScriptedInput::Reset();
        ProductionScene::TearDown();
    }

    glm::vec3 PlayerPosition() const { return player->transform().position(); }

    static float GroundDistance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

    // Puts the finger down (once) and drags it towards `target` as seen from the player, one frame at a
    // time, until `arrived` holds or `within` units of ground are left; the finger stays down. Returns
    // whether it got there in time.
    bool WalkTowards(const std::function<glm::vec3()>& target, float within, const std::function<bool()>& arrived) {
        if (!fw::ScriptedInput::IsPressed()) {
            fw::ScriptedInput::Press(PressPoint);
            Frames(1);
        }
        for (int32_t frame = 0; frame < StepLimit; ++frame) {
            if (arrived()) return true;
            const glm::vec3 goal = target();
            const glm::vec2 offset(goal.x - PlayerPosition().x, goal.z - PlayerPosition().z);
            if (glm::length(offset) <= within) return true;
            // The joystick's up is the world's +z, its right the world's +x.
            fw::ScriptedInput::MoveTo(PressPoint + glm::normalize(offset) * DragPixels);
            Frames(1);
        }
        return arrived();
    }

    bool WalkTo(glm::vec3 target, float within) {
        return WalkTowards([target] { return target; }, within, [] { return false; });
    }

    void LiftFinger() {
        if (!fw::ScriptedInput::IsPressed()) return;
        fw::ScriptedInput::Release();
        Frames(1);
    }

    static bool WaitFor(const std::function<bool()>& condition) {
        for (int32_t frame = 0; frame < StepLimit; ++frame) {
            if (condition()) return true;
            Frames(1);
        }
        return condition();
    }

    // Items of that kind in the scene, loose or carried, not on their way out.
    std::vector<Source*> Items(SourceTypes type) {
        std::vector<Source*> found;
        for (Source* item : scene().FindObjectsOfType<Source>())
            if (item->Data() && item->Data()->type == type && !item->IsDestroying()) found.push_back(item);
        return found;
    }

    std::vector<SourceTypes> StackKinds() const {
        std::vector<SourceTypes> kinds;
        for (const fw::Ref<Source>& item : player->stacks)
            if (item && item->Data()) kinds.push_back(item->Data()->type);
        return kinds;
    }

    RoadLog* log = nullptr;
};

}  // namespace

TEST_F(RoadOfOneOre, OnePieceGoesFromTheDepositToASpoolOnThePlayersBack) {
    FactorieStorage& input = *factory->storage;
    FactorieStorage& output = *factory->output;
    const glm::vec3 depositCentre = deposit->transform().position();
    // The hints wait, disabled: the deposit's for the end of the opening walk, which this scene has not,
    // the factory's for the first item the player collects.
    fw::Ref<fw::Animator> mineHint = deposit->GetComponentInChildren<fw::Animator>(true);
    fw::Ref<fw::Animator> factoryHint = factory->GetComponent<fw::Animator>();
    ASSERT_TRUE(mineHint && factoryHint);
    EXPECT_FALSE(mineHint->enabled());
    EXPECT_FALSE(factoryHint->enabled());

    // 1. Mined: the player walks into the deposit and stands there; a completed swing throws out one ore.
    ASSERT_TRUE(WalkTo(depositCentre, 0.3f)) << "never reached the deposit";
    LiftFinger();
    ASSERT_TRUE(WaitFor([&] { return log->Count("swing") >= 1; })) << "the mining swing never completed";
    std::vector<Source*> ores = Items(SourceTypes::Bronze);
    ASSERT_EQ(ores.size(), 1u);
    // Thrown out within two units of the deposit on either ground axis.
    const glm::vec3 thrown = ores[0]->transform().position();
    EXPECT_LE(std::abs(thrown.x - depositCentre.x), 2.0f + 0.5f);
    EXPECT_LE(std::abs(thrown.z - depositCentre.z), 2.0f + 0.5f);
    fw::Ref<Source> ore = ores[0];

    // 2. Picked up: walking into the piece (it may already have landed under the player) stacks it.
    ASSERT_TRUE(WalkTowards([&] { return ore ? ore->transform().position() : PlayerPosition(); }, 0.0f,
                            [&] { return !player->stacks.empty(); }))
        << "never picked the ore up";
    ASSERT_EQ(StackKinds(), std::vector<SourceTypes>{SourceTypes::Bronze});
    EXPECT_EQ(player->stacks[0].Get(), ore.Get());
    EXPECT_EQ(log->Count("collect"), 1);
    EXPECT_TRUE(ore->transform().IsChildOf(*player->stackSocket));
    Frames(1);  // hints are destroyed at the end of the frame
    EXPECT_FALSE(mineHint) << "collecting ends the mining hint";
    ASSERT_TRUE(factoryHint);
    EXPECT_TRUE(factoryHint->isActiveAndEnabled()) << "collecting shows the delivery hint";

    // 3. Unloaded: standing in the factory's input volume hands the ore to the input storage.
    //    Checked at the delivery itself: the machine may take the ore before the player stops walking.
    const glm::vec3 intake = factory->input->transform().position();
    ASSERT_TRUE(WalkTowards([&] { return intake; }, 0.0f, [&] { return log->Count("deliver") == 1; }))
        << "the factory never took the ore";
    EXPECT_TRUE(player->stacks.empty());
    ASSERT_EQ(input.sourceStorage.size(), 1u);
    EXPECT_EQ(input.sourceStorage[0].Get(), &ore->gameObject());
    EXPECT_EQ(input.capacityText->text, "1 / " + std::to_string(factory->Data()->capacity));

    LiftFinger();
    EXPECT_FALSE(factoryHint) << "the first delivery ends the delivery hint";

    // 4. Processed: the machine takes the ore, swaps it for a spool at its change frame, and the spool
    //    becomes takeable once it has landed in the output storage.
    auto spoolReady = [&] {
        if (output.sourceStorage.size() != 1 || !output.sourceStorage[0]) return false;
        Source* spool = output.sourceStorage[0]->GetComponent<Source>();
        return spool && spool->IsInteractable;
    };
    ASSERT_TRUE(WaitFor(spoolReady)) << "the machine never delivered a spool";
    EXPECT_TRUE(input.sourceStorage.empty());
    EXPECT_FALSE(ore) << "the processed ore is destroyed";
    EXPECT_TRUE(Items(SourceTypes::Bronze).empty());
    EXPECT_EQ(log->Count("change"), 1);
    EXPECT_EQ(log->Count("complete"), 1);
    fw::Ref<Source> spool = output.sourceStorage[0]->GetComponent<Source>();
    EXPECT_EQ(spool->Data()->type, SourceTypes::BronzeWire);
    EXPECT_EQ(spool->transform().parent(), nullptr);

    // 5. Taken: standing in the output storage's volume puts the spool on the player's back.
    const glm::vec3 outlet = output.transform().position();
    ASSERT_TRUE(WalkTowards([&] { return outlet; }, 0.0f, [&] { return !player->stacks.empty(); }))
        << "never took the spool";
    LiftFinger();
    Frames(30);  // nothing more is there to take
    ASSERT_EQ(StackKinds(), std::vector<SourceTypes>{SourceTypes::BronzeWire});
    EXPECT_EQ(player->stacks[0].Get(), spool.Get());
    EXPECT_TRUE(output.sourceStorage.empty());
    EXPECT_EQ(output.capacityText->text, "0 / " + std::to_string(factory->Data()->capacity));
    // The pulse of the delivery hint has settled back.
    EXPECT_NEAR(factory->transform().localScale.y, 1.0f, 1e-4f);

    // The whole road, in the order the game told it (the player went on swinging while it waited for
    // the ore to land, so swings are left out).
    std::vector<std::string> road;
    for (const std::string& event : log->events)
        if (event != "swing") road.push_back(event);
    EXPECT_EQ(road, (std::vector<std::string>{"collect", "deliver", "change", "complete", "collect"}));
}
