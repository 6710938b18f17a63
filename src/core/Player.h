#pragma once
// A hook for player-wide reactions to the lifecycle; the player's real behaviour is PlayerController.

#include "platform/event/Subscriptions.h"
#include "platform/object/Component.h"

class Player : public fw::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

    void OnStart() {}
    void OnWin() {}
    void OnLose() {}

private:
    fw::Subscriptions _subscriptions;
};
