#pragma once
// Keeps the game state from the lifecycle events. It refuses no transition: after two end events in one
// play the state is that of the last. Only a scene reload (a fresh StateManager) brings back None.

#include "core/GameState.h"
#include "platform/event/Subscriptions.h"
#include "platform/object/Singleton.h"
#include "platform/object/TypeRegistry.h"

class StateManager : public fw::Singleton<StateManager> {
public:
    GameState CurrentState() const { return gameState; }

    void OnEnable() override;
    void OnDisable() override;

    void StartGame();
    void WinGame();
    void LoseGame();
    void UpdateState(GameState state);

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& type) {
        type.Field("gameState", &StateManager::gameState);
    }

private:
    fw::Subscriptions _subscriptions;
    GameState gameState = GameState::None;
};
