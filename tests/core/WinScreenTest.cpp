// The game scene's win screen tells what the level earned.

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/GameSignals.h"
#include "core/UIManager.h"
#include "platform/ui/Text.h"
#include "support/GameSceneFixture.h"

namespace {

using WinScreen = GameSceneFixture;

}  // namespace

TEST_F(WinScreen, ShowsTheMoneyTheKillsOfThePlayPaidAndHowManyEnemiesWereStopped) {
    LoadGame();
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui->winMoneyText.Get(), nullptr);
    ASSERT_NE(ui->winEnemiesText.Get(), nullptr);
    GameSignals::OnEnemyStopped.Invoke(50);  // before the start: no play, no pay
    StartGame();
    for (int32_t pay : {5, 5, 7}) GameSignals::OnEnemyStopped.Invoke(pay);
    GameManager::Instance()->WinGame();
    GameSignals::OnEnemyStopped.Invoke(5);  // after the end
    Frames(1);
    EXPECT_TRUE(ui->winPanel->activeInHierarchy());
    EXPECT_EQ(ui->winMoneyText->text, "+$17");
    EXPECT_EQ(ui->winEnemiesText->text, "3 ENEMIES STOPPED");
}

TEST_F(WinScreen, OneEnemyStoppedReadsInTheSingular) {
    LoadGame();
    StartGame();
    GameSignals::OnEnemyStopped.Invoke(5);
    GameManager::Instance()->WinGame();
    EXPECT_EQ(UIManager::Instance()->winEnemiesText->text, "1 ENEMY STOPPED");
}
