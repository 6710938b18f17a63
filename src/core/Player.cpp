/*
 * Binds the three empty lifecycle handlers while the component is enabled; disabling it drops all
 * the bindings together.
 */
#include "core/Player.h"

#include "core/GameManager.h"
#include "platform/object/TypeRegistry.h"

FW_REGISTER_COMPONENT(Player)

void Player::OnEnable() {
    _subscriptions.Add(GameManager::OnGameStart, this, &Player::OnStart);
    _subscriptions.Add(GameManager::OnGameWin, this, &Player::OnWin);
    _subscriptions.Add(GameManager::OnGameLose, this, &Player::OnLose);
}

void Player::OnDisable() { _subscriptions.Clear(); }
