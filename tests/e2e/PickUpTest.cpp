// Picking up in the production scene with the shipped templates (the player's two colliders, the
// items' solid boxes): ore that lands around a player standing at a deposit, loose items under a
// standing player, and spools taken from the output storage from every side. An item is in one place
// at a time (ground, storage, stack), so the stack never holds an item twice.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include <glm/glm.hpp>

#include "e2e/ProductionScene.h"
#include "platform/app/Engine.h"
#include "platform/assets/AssetDatabase.h"
#include "player/PlayerController.h"
#include "resources/Factorie.h"
#include "resources/MineArea.h"
#include "resources/Source.h"

namespace {

using Main::Scripts::GamePlay::FactorieSystem::FactorieStorage;
using Main::Scripts::GamePlay::MineSystem::MineArea;
using Main::Scripts::GamePlay::Player::PlayerController;
using Main::Scripts::GamePlay::SourceSystem::Source;

class PickUp : public ProductionScene {
protected:
    void SetUp() override {
        ProductionScene::SetUp();
        Frames(1);
    }

    // Moves the player in small steps, as walking does, so that the physics sees every place between.
    void WalkTo(glm::vec3 target) {
        for (int32_t frame = 0; frame < 600; ++frame) {
            const glm::vec3 at = player->transform().position();
            const glm::vec3 offset(target.x - at.x, 0.0f, target.z - at.z);
            if (glm::length(offset) < 1e-3f) return;
            const float step = std::min(glm::length(offset), 5.0f / 60.0f);
            player->transform().SetPosition(at + glm::normalize(offset) * step);
            Frames(1);
        }
    }

    std::vector<Source*> Loose() {
        std::vector<Source*> found;
        for (Source* item : scene().FindObjectsOfType<Source>())
            if (item->IsLoose() && !item->IsDestroying()) found.push_back(item);
        return found;
    }

    void ExpectEachItemOnceOnTheStack() const {
        std::set<Source*> distinct;
        for (const fw::Ref<Source>& entry : player->stacks) distinct.insert(entry.Get());
        EXPECT_EQ(distinct.size(), player->stacks.size()) << "an item is on the stack twice";
        EXPECT_EQ(distinct.count(nullptr), 0u);
    }

    Source& Spawn(const char* templatePath, glm::vec3 position) {
        fw::GameObject* prefab = fw::AssetDatabase::LoadTemplate(templatePath).Get();
        EXPECT_NE(prefab, nullptr);
        return *fw::Instantiate(*prefab, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)).GetComponent<Source>();
    }
};

}  // namespace

TEST_F(PickUp, OreThatComesToRestNextToAStandingMinerIsPickedUp) {
    player->transform().SetPosition(deposit->transform().position());
    // Five swings, each throwing one piece within two units of the deposit, then time to settle.
    int32_t frames = 0;
    while (static_cast<int32_t>(scene().FindObjectsOfType<Source>().size()) < 5 && frames++ < 60 * 20) Frames(1);
    Frames(120);

    const std::vector<Source*> loose = Loose();
    EXPECT_EQ(player->stacks.size() + loose.size(), 5u);
    ExpectEachItemOnceOnTheStack();
    const glm::vec3 feet = player->transform().position();
    for (Source* item : loose) {
        const glm::vec3 at = item->transform().position();
        // Lying against the player's capsule or a step away from it: within the reach of the pick-up
        // volume on the ground.
        EXPECT_GT(glm::length(glm::vec2(at.x - feet.x, at.z - feet.z)), 1.0f)
            << "a piece lies next to the player and was not picked up";
    }
    EXPECT_FALSE(player->stacks.empty());
}

TEST_F(PickUp, LooseItemsUnderAStandingPlayerJoinTheStackOnceEach) {
    const glm::vec3 spot = deposit->transform().position() + glm::vec3(0.0f, 0.0f, 4.0f);
    player->transform().SetPosition(spot);
    Frames(1);
    const glm::vec3 offsets[] = {{0.0f, 0.2f, 0.0f}, {0.3f, 0.2f, 0.0f}, {-0.3f, 0.2f, 0.0f},
                                 {0.0f, 0.2f, 0.3f}, {0.0f, 0.2f, -0.3f}};
    std::vector<fw::Ref<Source>> ores;
    for (const glm::vec3& offset : offsets) ores.emplace_back(Spawn("templates/ore_bronze.json", spot + offset));
    // A slow frame runs several physics steps before the looted items lose their colliders.
    fw::Engine::RunFrame(100000);
    Frames(60);

    ASSERT_EQ(player->stacks.size(), 5u);
    ExpectEachItemOnceOnTheStack();
    for (const fw::Ref<Source>& ore : ores) {
        ASSERT_TRUE(ore);
        EXPECT_TRUE(ore->HasLooted());
    }
}

TEST_F(PickUp, SpoolsInTheOutputStorageAreHandedOutOnceFromEverySide) {
    FactorieStorage& output = *factory->output;
    const glm::vec3 outlet = output.transform().position();
    const glm::vec3 sides[] = {{3.0f, 0.0f, 0.0f}, {-3.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 3.0f}, {0.0f, 0.0f, -3.0f}};
    for (const glm::vec3& side : sides) {
        SCOPED_TRACE(testing::Message() << "from (" << side.x << ", " << side.z << ")");
        player->stacks.clear();
        player->transform().SetPosition(outlet + side);
        Frames(2);
        // Stored as the machine stores them: not takeable until landed.
        std::vector<fw::Ref<Source>> spools;
        for (int32_t i = 0; i < 4; ++i) {
            Source& spool = Spawn("templates/wire_bronze.json", outlet + glm::vec3(0.0f, 2.0f, 0.0f));
            spool.IsInteractable = false;
            fw::Ref<Source> landing = &spool;
            output.StoreSource(spool.gameObject(), [landing] {
                if (Source* landed = landing.Get()) landed->IsInteractable = true;
            });
            spools.push_back(landing);
        }
        Frames(120);

        WalkTo(outlet);
        Frames(60);
        EXPECT_TRUE(output.sourceStorage.empty());
        ASSERT_EQ(player->stacks.size(), 4u);
        ExpectEachItemOnceOnTheStack();
        for (const fw::Ref<Source>& spool : spools) EXPECT_TRUE(spool && spool->HasLooted());

        for (const fw::Ref<Source>& spool : spools)
            if (spool) fw::Destroy(&spool->gameObject());
        WalkTo(outlet + side);
        Frames(2);
    }
}
