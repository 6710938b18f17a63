/*
 * Follows the start, win and lose events while enabled and records the latest in gameState. The
 * three handlers log first, then overwrite the state without checking the old one. UpdateState
 * sets it directly, with no log line and no event raised.
 */
#include "core/StateManager.h"

#include "core/GameManager.h"
#include "platform/log/Log.h"

FW_REGISTER_COMPONENT(StateManager)

void StateManager::OnEnable() {
    _subscriptions.Add(GameManager::OnGameStart, this, &StateManager::StartGame);
    _subscriptions.Add(GameManager::OnGameLose, this, &StateManager::LoseGame);
    _subscriptions.Add(GameManager::OnGameWin, this, &StateManager::WinGame);
}

void StateManager::OnDisable() { _subscriptions.Clear(); }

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
