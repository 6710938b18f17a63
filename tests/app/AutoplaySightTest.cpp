// What the autoplay player sees of the shipped game scene: only the enemies that show on the screen.

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "app/autoplay/AutoplaySight.h"
#include "enemies/WaveManager.h"
#include "platform/input/Input.h"
#include "support/GameSceneFixture.h"

namespace {

class AutoplaySightOfTheGame : public GameSceneFixture {};

}  // namespace

// Three enemies stand about the player: one beside it, which shows, one far off to the side and one
// behind the camera, which do not. Only the first is seen, where it shows.
TEST_F(AutoplaySightOfTheGame, SeesTheEnemiesInsideTheViewOnly) {
    LoadGame();
    const glm::vec3 at = player->transform().position();
    fw::GameObject& prefab = *WaveManager::Instance()->enemyPrefab;
    const glm::quat upright(1.0f, 0.0f, 0.0f, 0.0f);
    fw::Instantiate(prefab, at + glm::vec3(1.5f, 0.0f, 1.0f), upright);
    fw::Instantiate(prefab, at + glm::vec3(25.0f, 0.0f, 2.0f), upright);
    fw::Instantiate(prefab, at + glm::vec3(0.0f, 0.0f, -30.0f), upright);

    const AutoplaySight sight = AutoplaySight::Of(scene());
    ASSERT_EQ(sight.enemies.size(), 1u);
    EXPECT_LT(glm::distance(glm::vec2(sight.enemies[0].x, sight.enemies[0].z), glm::vec2(at.x + 1.5f, at.z + 1.0f)), 0.01f);
    ASSERT_EQ(sight.enemiesOnScreen.size(), 1u);
    EXPECT_GE(sight.enemiesOnScreen[0].x, 0.0f);
    EXPECT_LE(sight.enemiesOnScreen[0].x, float(fw::Input::screenWidth()));
    EXPECT_GE(sight.enemiesOnScreen[0].y, 0.0f);
    EXPECT_LE(sight.enemiesOnScreen[0].y, float(fw::Input::screenHeight()));
}
