#include "core/StateManager.h"

#include "core/GameManager.h"
#include "platform/log/Log.h"

FW_REGISTER_COMPONENT(StateManager)

void StateManager::OnEnable() {
    GameManager::OnGameStart.Add(this, &StateManager::StartGame);
    GameManager::OnGameLose.Add(this, &StateManager::LoseGame);
    GameManager::OnGameWin.Add(this, &StateManager::WinGame);
}

void StateManager::OnDisable() {
    GameManager::OnGameStart.Remove(this, &StateManager::StartGame);
    GameManager::OnGameLose.Remove(this, &StateManager::LoseGame);
    GameManager::OnGameWin.Remove(this, &StateManager::WinGame);
}

void StateManager::StartGame() {
    fw::Log::Info("GAME START");
    gameState = GameState::OnStart;
}

void StateManager::WinGame() {
    fw::Log::Info("GAME WIN");
    gameState = GameState::OnWin;
}

void StateManager::LoseGame() {
    fw::Log::Info("GAME LOSE");
    gameState = GameState::OnLose;
}

void StateManager::UpdateState(GameState state) { gameState = state; }
