// The game scene's reaction to a hit on the player: the red screen edges and the blinking character.

#include <gtest/gtest.h>

#include "platform/render/MeshRenderer.h"
#include "player/PlayerHitFlash.h"
#include "support/GameSceneFixture.h"

namespace {

using Main::Scripts::GamePlay::Player::PlayerHitFlash;

class HitFlashGame : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        LoadGame();
        StartGame();
        flash = scene().FindObjectOfType<PlayerHitFlash>();
        ASSERT_NE(flash, nullptr);
        ASSERT_EQ(flash->edges.size(), 4u);
        body = player->character->GetComponentInChildren<fw::MeshRenderer>();
        ASSERT_NE(body, nullptr);
        bodyColor = body->material().color;
    }
    float EdgeAlpha() const { return flash->edges[0]->color.w; }
    // Whether the character turns red in any of `frames` frames.
    bool BlinksWithin(int32_t frames) {
        for (int32_t i = 0; i < frames; ++i) {
            if (body->material().color != bodyColor) return true;
            Frames(1);
        }
        return false;
    }

    PlayerHitFlash* flash = nullptr;
    fw::MeshRenderer* body = nullptr;
    glm::vec4 bodyColor{0.0f};
};

}  // namespace

TEST_F(HitFlashGame, AHitLightsTheEdgesAndBlinksTheCharacterThenBothFade) {
    Frames(30);
    EXPECT_EQ(EdgeAlpha(), 0.0f) << "regeneration is no hit";
    EXPECT_FALSE(BlinksWithin(20));

    player->ApplyDamage(2.0f, nullptr);
    Frames(1);
    EXPECT_FLOAT_EQ(EdgeAlpha(), PlayerHitFlash::EdgeAlpha);
    for (const auto& edge : flash->edges) EXPECT_EQ(edge->color.w, EdgeAlpha());
    EXPECT_TRUE(BlinksWithin(8));

    Frames(15);
    EXPECT_GT(EdgeAlpha(), 0.0f);
    EXPECT_LT(EdgeAlpha(), PlayerHitFlash::EdgeAlpha);
    Frames(30);  // half a second after the hit
    EXPECT_EQ(EdgeAlpha(), 0.0f);
    EXPECT_EQ(body->material().color, bodyColor);
    EXPECT_FALSE(BlinksWithin(20));
}

// An enemy's touch drains a little in every step: the flash stays lit for as long as it lasts.
TEST_F(HitFlashGame, AStreamOfSmallHitsKeepsTheFlashLit) {
    for (int32_t frame = 0; frame < 90; ++frame) {
        player->ApplyDamage(0.02f, nullptr);
        Frames(1);
        ASSERT_FLOAT_EQ(EdgeAlpha(), PlayerHitFlash::EdgeAlpha) << "frame " << frame;
    }
}
