// The rates of the volumes the player stands in, with the player as it ships: the production scene from
// its file, whose player template carries a character controller and a pick-up sphere. Each volume must
// work once per physics step however many colliders the player has.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "e2e/ProductionScene.h"
#include "platform/app/Engine.h"
#include "platform/object/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/time/Time.h"
#include "resources/FactorieStorage.h"
#include "resources/Source.h"
#include "resources/TrashArea.h"

namespace {

using Main::Scripts::GamePlay::FactorieSystem::FactorieStorage;
using Main::Scripts::GamePlay::SourceSystem::Source;
using Main::Scripts::GamePlay::TrashArea::TrashArea;

constexpr glm::vec3 Away{0.0f, 0.0f, 2.0f};  // where the scene puts the player, clear of every volume

class ShippedPlayerTriggerRates : public ProductionScene {
protected:
    void SetUp() override {
        ProductionScene::SetUp();
        ASSERT_EQ(player->gameObject().GetComponents<fw::Collider>().size(), 2u) << "the shipped player: a controller and a sphere";
        Frames(1);
    }

    // `count` items of `data`'s kind on the player's back, their flights over, the player away.
    void Carry(const SourceData& data, int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            fw::GameObject& item = fw::Instantiate(*data.prefab, {20.0f, 0.0f, float(i)}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            player->OnReceiveStackElement(*item.GetComponent<Source>());
        }
        Frames(40);
        ASSERT_EQ(player->stacks.size(), size_t(count));
    }
    void StandAt(const glm::vec3& where) { player->transform().SetPositionAndRotation(where, player->transform().rotation()); }
    static glm::vec3 Ground(const fw::Transform& t) { return {t.position().x, 0.0f, t.position().z}; }
};

TEST_F(ShippedPlayerTriggerRates, TheFactoryInputTakesOneItemPerInterval) {
    const FactorieData& data = *factory->Data();
    Carry(*data.inputSource, 8);
    StandAt(Ground(factory->input->transform()));
    Frames(180);  // three seconds: one item at once, then one per interval of 0.6 s and a step
    EXPECT_EQ(8 - int32_t(player->stacks.size()), 5);
}

TEST_F(ShippedPlayerTriggerRates, TheTrashDiscardsOneItemPerFifthOfASecond) {
    Carry(*factory->Data()->inputSource, 10);
    StandAt(Ground(scene().FindObjectOfType<TrashArea>()->transform()));
    Frames(60);  // one second
    EXPECT_NEAR(10 - int32_t(player->stacks.size()), 5, 1);
}

TEST_F(ShippedPlayerTriggerRates, TheOutputStorageHandsOutOneItemPerStep) {
    FactorieStorage& output = *factory->output;
    for (int32_t i = 0; i < 6; ++i) {
        fw::GameObject& spool =
            fw::Instantiate(*factory->Data()->outputSource->prefab, Ground(output.transform()) + glm::vec3(0.0f, 0.5f, 0.0f),
                            glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        output.StoreSource(spool);
    }
    Frames(60);  // landed in their slots
    std::vector<size_t> stored;
    const int hook = fw::Engine::AddHook(fw::Stage::Physics, [&] { stored.push_back(output.sourceStorage.size()); }, 1);
    StandAt(Ground(output.transform()));
    Frames(12);  // ten steps
    fw::Engine::RemoveHook(hook);
    StandAt(Away);
    ASSERT_GE(stored.size(), 8u);
    // Step 1 enters, then each step's stay takes one.
    EXPECT_EQ(stored[0], 6u);
    for (size_t step = 1; step < 7; ++step) EXPECT_EQ(stored[step], 6u - step) << "step " << step;
}

}  // namespace
