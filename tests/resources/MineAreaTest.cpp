/*
 * Checks a deposit's cycle and its answers to the game's signals. Hits throw out ore until the
 * deposit runs dry, it shrinks away, and about seven seconds after the last hit it is back at full
 * size with the same number of hits. OnUpgradeGame changes the ore it yields and the look it
 * shows, while two player signals show and remove its hint. Times are counted in frames, 60 to the
 * second.
 */
#include <gtest/gtest.h>

#include "core/GameSignals.h"
#include "platform/anim/Animator.h"
#include "resources/MineArea.h"
#include "resources/ResourcesFixture.h"

using Main::Scripts::GamePlay::MineSystem::MineArea;

namespace {

class MineDeposit : public ResourcesFixture {
protected:
    // A deposit at (10, 0, 0) yielding tier-1 ore: a model of a non-unit scale, three tier looks, and a
    // disabled hint animator on an inactive child.
    MineArea& Deposit() {
        auto root = fw::GameObject::CreateDetached("Mine");
        root->transform().localPosition = {10.0f, 0.0f, 0.0f};
        fw::GameObject& model = root->CreateChild("model");
        // Uneven on purpose: a regrowth that ended at a plain scale of 1 would fail the check for
        // the deposit's own scale.
        model.transform().localScale = {2.0f, 1.5f, 2.0f};
        auto& mine = root->AddComponent<MineArea>();
        mine.source = &ore[0];
        mine.model = &model.transform();
        for (int32_t i = 0; i < 3; ++i) {
            fw::GameObject& look = model.CreateChild("tier " + std::to_string(i + 1));
            look.transform().localScale = glm::vec3(i == 0 ? 1.0f : 0.0f);
            mine.sourceModels.emplace_back(&look);
        }
        fw::GameObject& hint = root->CreateChild("hint");
        hint.SetActive(false);
        hint.AddComponent<fw::Animator>().SetEnabled(false);
        return *scene().Adopt(std::move(root)).GetComponent<MineArea>();
    }
    // The flag includes inactive objects; without it the hint would not be found while its child
    // is switched off.
    static fw::Animator* Hint(const MineArea& mine) { return mine.GetComponentInChildren<fw::Animator>(true); }
    static float LookScale(const MineArea& mine, int32_t tier) {
        return mine.sourceModels[tier]->transform().localScale.x;
    }
    std::vector<Source*> Ores() {
        std::vector<Source*> out;
        for (Source* s : scene().FindObjectsOfType<Source>()) out.push_back(s);
        return out;
    }
};

}  // namespace

TEST_F(MineDeposit, EachHitThrowsOneOreUpwardWithinTwoUnitsOnTheGround) {
    MineArea& mine = Deposit();
    mine.MineOut();
    Frames(1);
    const std::vector<Source*> ores = Ores();
    ASSERT_EQ(ores.size(), 1u);
    const glm::vec3 at = ores[0]->transform().position();
    // Measured from the deposit's x of 10. The limit holds for each axis on its own, so the
    // landing area is a square and not a circle.
    EXPECT_LE(std::abs(at.x - 10.0f), 2.0f);
    EXPECT_LE(std::abs(at.z), 2.0f);
    EXPECT_EQ(ores[0]->transform().rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Without a parent the ore does not vanish along with the deposit.
    EXPECT_EQ(ores[0]->transform().parent(), nullptr);
    const glm::vec3 velocity = ores[0]->GetComponent<fw::Rigidbody>()->velocity();
    EXPECT_GT(velocity.y, 0.5f);  // an impulse of 1 on a body of mass 1, no gravity
    EXPECT_NEAR(velocity.x, 0.0f, 1e-4f);
    EXPECT_NEAR(velocity.z, 0.0f, 1e-4f);
}

TEST_F(MineDeposit, RunsDryAfterItsHitCountAndComesBackAtItsOwnScaleSevenSecondsLater) {
    // Several seeds, so that more than one of the drawn hit counts (4 to 7) is exercised.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        // Seeded before the deposit is built, so that anything it draws on waking already depends
        // on the seed.
        fw::Random::InitState(seed);
        MineArea& mine = Deposit();
        // Ore from earlier seeds is still lying in the scene, so the later check counts from this
        // number.
        const size_t before = Ores().size();
        int32_t hits = 0;
        // The limit of 10 ends the loop even if the deposit never runs dry; the check for at most
        // 7 then fails.
        while (mine.IsAvailable && hits < 10) {
            mine.MineOut();
            ++hits;
        }
        EXPECT_GE(hits, 4) << "seed " << seed;
        EXPECT_LE(hits, 7) << "seed " << seed;
        mine.MineOut();  // during the rest: ignored
        Frames(1);
        EXPECT_EQ(Ores().size(), before + static_cast<size_t>(hits)) << "seed " << seed;

        Frames(120);  // 2 s: shrunk away
        EXPECT_NEAR(mine.model->localScale.x, 0.0f, 1e-3f);
        // 1 + 120 + 295 = 416 frames, or 6.93 s; the ten that follow bring it to 426, or 7.1 s,
        // just past the return.
        Frames(295);  // 6.9 s after the last hit: regrowing, not yet usable
        EXPECT_FALSE(mine.IsAvailable);
        Frames(10);
        EXPECT_TRUE(mine.IsAvailable);
        EXPECT_EQ(mine.model->localScale, glm::vec3(2.0f, 1.5f, 2.0f));

        // Refilled: the same count of hits again.
        int32_t again = 0;
        while (mine.IsAvailable && again < 10) {
            mine.MineOut();
            ++again;
        }
        // The hit count is kept from one filling to the next, not drawn again.
        EXPECT_EQ(again, hits) << "seed " << seed;
        fw::DestroyImmediate(&mine.gameObject());
    }
}

TEST_F(MineDeposit, TierChangesApplyTheRowOfTheLevelGivenWhateverTheDepositShows) {
    MineArea& mine = Deposit();
    GameSignals::OnUpgradeGame.Invoke(2);
    Frames(61);
    // The record comes from the shipped data, not from the fixture's ore[1].
    EXPECT_EQ(mine.source.Get(), Tiers().SourceLvl2());
    EXPECT_FLOAT_EQ(LookScale(mine, 0), 0.0f);
    EXPECT_FLOAT_EQ(LookScale(mine, 1), 1.0f);

    // The same level again: the record stays, and neither look moves even part-way.
    GameSignals::OnUpgradeGame.Invoke(2);
    // Ten frames are a sixth of a second, so a look that had wrongly begun to shrink or grow would
    // be caught on its way.
    Frames(10);
    EXPECT_EQ(mine.source.Get(), Tiers().SourceLvl2());
    EXPECT_FLOAT_EQ(LookScale(mine, 0), 0.0f);
    EXPECT_FLOAT_EQ(LookScale(mine, 1), 1.0f);
    // Completes the 61 frames, so that nothing started by the repeated signal could run into the
    // next change.
    Frames(51);

    GameSignals::OnUpgradeGame.Invoke(3);
    Frames(61);
    EXPECT_EQ(mine.source.Get(), Tiers().SourceLvl3());
    EXPECT_FLOAT_EQ(LookScale(mine, 1), 0.0f);
    EXPECT_FLOAT_EQ(LookScale(mine, 2), 1.0f);

    // A second factory reaching level 2 later takes the deposit back to tier 2; the tier-3 look stays.
    GameSignals::OnUpgradeGame.Invoke(2);
    Frames(61);
    EXPECT_EQ(mine.source.Get(), Tiers().SourceLvl2());
    // Level 2 shrinks the first look and grows the second without touching the third, so two looks
    // now stand at full size.
    EXPECT_FLOAT_EQ(LookScale(mine, 1), 1.0f);
    EXPECT_FLOAT_EQ(LookScale(mine, 2), 1.0f);

    // These levels have no row. Level 1 is among them, so a deposit does not go back to its first
    // tier.
    for (int32_t level : {0, 1, 4}) GameSignals::OnUpgradeGame.Invoke(level);
    Frames(61);
    EXPECT_EQ(mine.source.Get(), Tiers().SourceLvl2());
}

TEST_F(MineDeposit, TheHintShowsWhenTheFenceIsLaidAndGoesWithTheFirstPickUp) {
    MineArea& mine = Deposit();
    PlayerController::OnWireSurround.Invoke();
    ASSERT_NE(Hint(mine), nullptr);
    EXPECT_TRUE(Hint(mine)->enabled());
    PlayerController::OnMineCollect.Invoke();
    Frames(1);
    EXPECT_EQ(Hint(mine), nullptr);
}

TEST_F(MineDeposit, ADepositMadeAfterTheMiningStepWasShownNeverShowsItsHint) {
    fw::PlayerPrefs::SetString("tutorialKey_2", "DONE");
    MineArea& mine = Deposit();
    Frames(1);
    EXPECT_EQ(Hint(mine), nullptr);
    // The hint is already gone, so the signal must pass without bringing it back.
    PlayerController::OnWireSurround.Invoke();
    EXPECT_EQ(Hint(mine), nullptr);
}
