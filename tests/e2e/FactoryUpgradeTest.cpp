// A factory level bought on the game scene: the player walks onto the factory's pad with enough money,
// the price goes out in four instalments, and the whole game moves to tier 2.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/DataContainer.h"
#include "economy/FactorieUpgrade.h"
#include "enemies/WaveManager.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"
#include "resources/Factorie.h"
#include "resources/MineArea.h"
#include "resources/Source.h"
#include "support/GameSceneFixture.h"

namespace {

using Main::Scripts::GamePlay::MineSystem::MineArea;
using Main::Scripts::GamePlay::SourceSystem::Source;

class FactoryUpgrade : public GameSceneFixture {};

}  // namespace

TEST_F(FactoryUpgrade, FourInstalmentsBuyTheLevelAndEveryTieredThingMovesToTierTwo) {
    fw::PlayerPrefs::SetFloat("MONEY", 200.0f);
    LoadGame();
    Factorie* factory = scene().FindObjectOfType<Factorie>();
    ASSERT_NE(factory, nullptr);
    auto* pad = dynamic_cast<FactorieUpgrade*>(factory->upgrade.Get());
    ASSERT_NE(pad, nullptr);
    DataContainer* data = DataContainer::Instance();
    const int32_t price = factory->Data()->upgradeMoney;
    EXPECT_EQ(pad->contentText->text, "UPGRADE");
    EXPECT_EQ(pad->levelText->text, "LEVEL 1");
    EXPECT_EQ(pad->moneyText->text, "$" + std::to_string(price));

    // No wave comes while the pad takes the money: a kill's reward would land between the instalments.
    for (WaveData& wave : WaveManager::Instance()->waves) wave.delay = 600.0f;
    StartGame();
    WalkOpeningRoute();
    // A spool carried and a piece of ore lying loose, both of tier 1.
    fw::GameObject& spool = fw::Instantiate(*data->WireLvl1()->prefab, player->transform().position(), glm::quat(1, 0, 0, 0));
    player->OnReceiveStackElement(*spool.GetComponent<Source>());
    fw::Instantiate(*data->SourceLvl1()->prefab, glm::vec3(-3.0f, 0.5f, -6.0f), glm::quat(1, 0, 0, 0));
    Frames(30);

    // Onto the pad; from then on the balance is sampled every frame.
    const glm::vec3 padCentre = pad->transform().position();
    fw::ParticleSystem* vfx = pad->vfx.Get();
    ASSERT_EQ(vfx->particleCount(), 0);
    ASSERT_TRUE(WalkTowards([&] { return padCentre; }, [&] { return pad->IsPaying(); })) << "the pad never took the money";
    LiftFinger();
    std::vector<float> balances{wallet->CurrentMoney()};
    // The first burst went off with the first instalment, on entry.
    int32_t bursts = vfx->particleCount() > 0 ? 1 : 0;
    int32_t lastParticles = vfx->particleCount();
    for (int32_t frame = 0; frame < 150; ++frame) {
        if (balances.back() != wallet->CurrentMoney()) balances.push_back(wallet->CurrentMoney());
        if (vfx->particleCount() > lastParticles) ++bursts;
        lastParticles = vfx->particleCount();
        Frames(1);
    }
    const float quarter = static_cast<float>(price / 4);
    EXPECT_EQ(balances, (std::vector<float>{200.0f, 200.0f - quarter, 200.0f - 2 * quarter, 200.0f - 3 * quarter,
                                            200.0f - 4 * quarter}));
    EXPECT_EQ(bursts, 4);
    EXPECT_FALSE(pad->IsPaying());

    ASSERT_EQ(factory->Data(), data->FactorieDataLvl2());
    EXPECT_EQ(pad->levelText->text, "LEVEL 2");
    EXPECT_EQ(pad->moneyText->text, "$" + std::to_string(factory->Data()->upgradeMoney));
    for (Source* item : scene().FindObjectsOfType<Source>()) {
        ASSERT_NE(item->Data(), nullptr);
        EXPECT_TRUE(item->Data() == data->SourceLvl2() || item->Data() == data->WireLvl2()) << item->gameObject().name;
    }
    for (MineArea* mine : scene().FindObjectsOfType<MineArea>()) EXPECT_EQ(mine->source.Get(), data->SourceLvl2());
    for (WireArea* segment : Segments()) {
        EXPECT_EQ(segment->RequiredSource(), data->WireLvl2());
        EXPECT_EQ(segment->WireAreaData().damageLimit, wires->WireStabilityLevel2());
        EXPECT_FLOAT_EQ(segment->WireAreaData().wireData.Grow(), 0.75f) << "laid fences stay laid";
    }
    EXPECT_FALSE(player->wires[0]->activeSelf());
    EXPECT_TRUE(player->wires[1]->activeSelf());
}

// Each layout has two factories, each with its own pad, and each reaches its levels on its own. Every
// upgrade sets the game's tier to the level that factory reached: the second factory reaching level 2
// after the first reached level 3 takes the deposits and the fences back to tier 2: the deposits' tier-2
// look grows again beside the tier-3 one, the fences show their tier-2 model alone, and the items, which
// never go down a tier, stay at tier 3.
TEST_F(FactoryUpgrade, TheSecondFactoryReachingLevelTwoAfterTheFirstReachedThreeTakesTheTierBackToTwo) {
    for (int32_t layout = 0; layout < 3; ++layout) {
        fw::PlayerPrefs::SetInt("LEVEL", layout);
        LoadGame();
        const std::vector<Factorie*> factories = scene().FindObjectsOfType<Factorie>();
        ASSERT_EQ(factories.size(), 2u) << "layout " << layout;
        EXPECT_NE(factories[0]->upgrade.Get(), nullptr);
        EXPECT_NE(factories[0]->upgrade.Get(), factories[1]->upgrade.Get()) << "layout " << layout;
    }
    fw::PlayerPrefs::SetInt("LEVEL", 0);
    LoadGame();
    DataContainer* data = DataContainer::Instance();
    const std::vector<Factorie*> factories = scene().FindObjectsOfType<Factorie>();
    ASSERT_EQ(factories.size(), 2u);
    auto* firstPad = dynamic_cast<FactorieUpgrade*>(factories[0]->upgrade.Get());
    auto* secondPad = dynamic_cast<FactorieUpgrade*>(factories[1]->upgrade.Get());
    ASSERT_NE(firstPad, nullptr);
    ASSERT_NE(secondPad, nullptr);
    StartGame();
    WalkOpeningRoute();
    Source& ore = *fw::Instantiate(*data->SourceLvl1()->prefab, glm::vec3(-3.0f, 0.5f, -6.0f), glm::quat(1, 0, 0, 0))
                       .GetComponent<Source>();
    factories[0]->Upgrade();
    Frames(90);
    factories[0]->Upgrade();
    Frames(90);
    ASSERT_EQ(ore.Data(), data->SourceLvl3());
    factories[1]->Upgrade();
    Frames(90);

    EXPECT_EQ(factories[0]->Data(), data->FactorieDataLvl3());
    EXPECT_EQ(factories[1]->Data(), data->FactorieDataLvl2());
    EXPECT_EQ(firstPad->levelText->text, "LEVEL 3");
    EXPECT_EQ(firstPad->moneyText->text, "MAX");
    EXPECT_EQ(secondPad->levelText->text, "LEVEL 2");
    EXPECT_EQ(secondPad->contentText->text, "UPGRADE");
    EXPECT_EQ(ore.Data(), data->SourceLvl3()) << "items never go down a tier";

    auto fullSize = [](const fw::GameObject* model) { return model && model->transform().localScale.x > 0.99f; };
    auto gone = [](const fw::GameObject* model) { return model && model->transform().localScale.x < 0.01f; };
    for (MineArea* mine : scene().FindObjectsOfType<MineArea>()) {
        EXPECT_EQ(mine->source.Get(), data->SourceLvl2());
        ASSERT_EQ(mine->sourceModels.size(), 3u);
        EXPECT_TRUE(gone(mine->sourceModels[0].Get()));
        EXPECT_TRUE(fullSize(mine->sourceModels[1].Get())) << "the tier-2 look grows again";
        EXPECT_TRUE(fullSize(mine->sourceModels[2].Get())) << "the tier-3 look stays";
    }
    for (WireArea* segment : Segments()) {
        EXPECT_EQ(segment->RequiredSource(), data->WireLvl2());
        EXPECT_EQ(segment->WireAreaData().damageLimit, wires->WireStabilityLevel2());
        ASSERT_EQ(segment->wireLevels.size(), 3u);
        EXPECT_TRUE(gone(segment->wireLevels[0].Get()));
        EXPECT_TRUE(fullSize(segment->wireLevels[1].Get()));
        EXPECT_TRUE(gone(segment->wireLevels[2].Get())) << "one fence model shows, the tier-2 one";
    }
    EXPECT_FALSE(player->wires[0]->activeSelf());
    EXPECT_TRUE(player->wires[1]->activeSelf());
    EXPECT_TRUE(player->wires[2]->activeSelf()) << "level 2 shows the tier-2 tool and hides only the tier-1 one";
}
