// The feel of the production loop on the shipped templates: the burst of a pick-up, the squash of an
// item landing in a storage, the "MAX" sign over a full stack, and the crystals that show how much a
// deposit has left. All are looks only; the gameplay they decorate keeps its own timing.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <glm/glm.hpp>

#include "e2e/ProductionScene.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"
#include "resources/Source.h"
#include "resources/StackFullSign.h"

namespace {

using Main::Scripts::GamePlay::FactorieSystem::FactorieStorage;
using Main::Scripts::GamePlay::SourceSystem::Source;
using Main::Scripts::GamePlay::SourceSystem::StackFullSign;

class Feel : public ProductionScene {
protected:
    void SetUp() override {
        ProductionScene::SetUp();
        Frames(1);
        // Away from the deposit, the factory and the trash, so nothing but the test moves the stack.
        spot = deposit->transform().position() + glm::vec3(0.0f, 0.0f, 4.0f);
        player->transform().SetPosition(spot);
        Frames(2);
    }

    Source& Spawn(const char* templatePath, glm::vec3 position) {
        fw::GameObject* prefab = fw::AssetDatabase::LoadTemplate(templatePath).Get();
        EXPECT_NE(prefab, nullptr);
        return *fw::Instantiate(*prefab, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)).GetComponent<Source>();
    }

    glm::vec3 spot{0.0f};
};

// Frames in which the system's particle count grew: one per burst while bursts are far apart.
int32_t CountBursts(const fw::ParticleSystem& vfx, int32_t frames) {
    int32_t bursts = 0;
    int32_t last = vfx.particleCount();
    for (int32_t frame = 0; frame < frames; ++frame) {
        fw::Engine::RunFrames(1);
        if (vfx.particleCount() > last) ++bursts;
        last = vfx.particleCount();
    }
    return bursts;
}

}  // namespace

TEST_F(Feel, EveryItemTemplateBurstsOnceWhenPickedUpAndNotWhileItLies) {
    for (const char* path : {"templates/ore_bronze.json", "templates/ore_silver.json", "templates/ore_platinum.json",
                             "templates/wire_bronze.json", "templates/wire_silver.json",
                             "templates/wire_platinum.json"}) {
        SCOPED_TRACE(path);
        Source& far = Spawn(path, spot + glm::vec3(8.0f, 0.3f, 0.0f));
        Source& near = Spawn(path, spot + glm::vec3(0.0f, 0.3f, 0.0f));
        ASSERT_NE(near.vfx.Get(), nullptr);
        fw::ParticleSystem& vfx = *near.vfx;
        EXPECT_EQ(CountBursts(vfx, 90), 1);
        EXPECT_TRUE(near.HasLooted());
        EXPECT_FALSE(far.HasLooted());
        EXPECT_EQ(far.vfx->particleCount(), 0) << "an item lying loose burst";
        fw::Destroy(&far.gameObject());
        fw::Destroy(player->GetFirstSource());
        Frames(1);
    }
}

TEST_F(Feel, AnItemLandingInAStorageSquashesAndEndsAtItsScaleWithoutMovingTheLanding) {
    FactorieStorage& output = *factory->output;
    Source& spool = Spawn("templates/wire_bronze.json", output.transform().position() + glm::vec3(0.0f, 2.0f, 0.0f));
    fw::Transform& model = *spool.models[static_cast<size_t>(spool.currentSource)];
    const glm::vec3 rest = model.localScale;
    int32_t landedAt = -1;
    int32_t frame = 0;
    output.StoreSource(spool.gameObject(), [&] { landedAt = frame; });

    float lowest = rest.y;
    float widest = rest.x;
    for (frame = 1; frame <= 90; ++frame) {
        Frames(1);
        lowest = std::min(lowest, model.localScale.y);
        widest = std::max(widest, model.localScale.x);
    }
    // The landing call comes when the storage's flight ends, as it did without the squash.
    EXPECT_EQ(landedAt, static_cast<int32_t>(factory->Data()->interval * 60.0f + 0.5f));
    EXPECT_LT(lowest, rest.y * 0.85f);
    EXPECT_GT(widest, rest.x * 1.15f);
    EXPECT_NEAR(model.localScale.x, rest.x, 1e-5f);
    EXPECT_NEAR(model.localScale.y, rest.y, 1e-5f);
    EXPECT_NEAR(model.localScale.z, rest.z, 1e-5f);
    // The item's own transform is the storage's: its landing size is untouched.
    EXPECT_NEAR(spool.transform().localScale.y, 0.75f, 1e-5f);
}

TEST_F(Feel, TheMaxSignShowsExactlyWhileTheStackIsFullAndStandsAboveIt) {
    StackFullSign* signs = scene().FindObjectOfType<StackFullSign>();
    ASSERT_NE(signs, nullptr);
    fw::GameObject& sign = *signs->sign;
    fw::Text* label = sign.GetComponentInChildren<fw::Text>(true);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "MAX");
    EXPECT_FALSE(sign.activeInHierarchy());

    for (int32_t fed = 0; fed < 40 && player->HasCapacity(); ++fed) {
        player->OnReceiveStackElement(Spawn("templates/ore_bronze.json", spot + glm::vec3(6.0f, 0.3f, 0.0f)));
        Frames(1);
        EXPECT_EQ(sign.activeInHierarchy(), !player->HasCapacity()) << "after " << player->stacks.size() << " items";
    }
    ASSERT_FALSE(player->HasCapacity());
    ASSERT_TRUE(sign.activeInHierarchy());

    // A full stack refuses what it walks over: that item neither joins nor bursts.
    Source& refused = Spawn("templates/ore_bronze.json", spot + glm::vec3(0.0f, 0.3f, 0.0f));
    Frames(60);
    EXPECT_FALSE(refused.HasLooted());
    EXPECT_EQ(refused.vfx->particleCount(), 0);
    EXPECT_TRUE(sign.activeInHierarchy());
    float top = 0.0f;
    for (const fw::Ref<Source>& item : player->stacks) top = std::max(top, item->transform().position().y);
    EXPECT_GT(sign.transform().position().y, top);

    fw::Destroy(&refused.gameObject());
    fw::Destroy(player->GetFirstSource());
    Frames(1);
    EXPECT_TRUE(player->HasCapacity());
    EXPECT_FALSE(sign.activeInHierarchy());
}

TEST_F(Feel, ADepositsCrystalsGoOutAsItsHitsRunDownAndAllComeBackWithTheRegrowth) {
    ASSERT_FALSE(deposit->sourceModels.empty());
    std::vector<fw::GameObject*> looks;
    for (const fw::Ref<fw::GameObject>& look : deposit->sourceModels) looks.push_back(look.Get());
    auto shown = [&](const fw::GameObject& look) {
        int32_t count = 0;
        for (int32_t i = 0; i < look.transform().childCount(); ++i)
            count += look.transform().GetChild(i)->gameObject().activeSelf() ? 1 : 0;
        return count;
    };
    const int32_t crystals = looks[0]->transform().childCount();
    ASSERT_GE(crystals, 2);
    EXPECT_EQ(shown(*looks[0]), crystals);

    std::vector<int32_t> afterEachHit;
    while (deposit->IsAvailable && afterEachHit.size() < 10) {
        deposit->MineOut();
        afterEachHit.push_back(shown(*looks[0]));
        for (fw::GameObject* look : looks) EXPECT_EQ(shown(*look), afterEachHit.back()) << "tiers step together";
    }
    ASSERT_FALSE(deposit->IsAvailable);
    ASSERT_GE(afterEachHit.size(), 4u);
    EXPECT_TRUE(std::is_sorted(afterEachHit.rbegin(), afterEachHit.rend())) << "a crystal came back mid-run";
    EXPECT_LT(afterEachHit[afterEachHit.size() - 2], crystals) << "one hit left looks like a full deposit";
    EXPECT_EQ(afterEachHit.back(), 1) << "the last crystal shrinks away with the rocks";

    Frames(60 * 5 + 2);  // the regrowth starts: the deposit rises whole from its bed
    EXPECT_EQ(shown(*looks[0]), crystals);
    EXPECT_FALSE(deposit->IsAvailable);
    Frames(60 * 2 + 2);
    EXPECT_TRUE(deposit->IsAvailable);
    EXPECT_EQ(shown(*looks[0]), crystals);
}
