/*
 * Registers the manager and the three methods that each raise one static lifecycle event.
 */
#include "core/GameManager.h"

#include "platform/object/Methods.h"
#include "platform/object/TypeRegistry.h"
#include "platform/social/SocialSdk.h"
#include "platform/time/Time.h"

// A button's call names its method by string, as with "StartGame", so renaming a method here means
// changing those strings too.
FW_REGISTER_COMPONENT(GameManager)
FW_REGISTER_METHOD(GameManager, StartGame)
FW_REGISTER_METHOD(GameManager, WinGame)
FW_REGISTER_METHOD(GameManager, LoseGame)

void GameManager::Awake() {
    fw::Application::targetFrameRate = 60;
    fw::SocialSdk::Initialize();
}

void GameManager::StartGame() { OnGameStart.Invoke(); }

void GameManager::WinGame() { OnGameWin.Invoke(); }

void GameManager::LoseGame() { OnGameLose.Invoke(); }
