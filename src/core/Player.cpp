#include "core/Player.h"

#include "core/GameManager.h"
#include "platform/object/TypeRegistry.h"

FW_REGISTER_COMPONENT(Player)

void Player::OnEnable() {
    GameManager::OnGameStart.Add(this, &Player::OnStart);
    GameManager::OnGameWin.Add(this, &Player::OnWin);
    GameManager::OnGameLose.Add(this, &Player::OnLose);
}

void Player::OnDisable() {
    GameManager::OnGameStart.Remove(this, &Player::OnStart);
    GameManager::OnGameWin.Remove(this, &Player::OnWin);
    GameManager::OnGameLose.Remove(this, &Player::OnLose);
}
