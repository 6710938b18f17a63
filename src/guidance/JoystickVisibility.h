#pragma once
// Follows the opening walk for the HUD: from the game's start, when the walk begins, until it has gone
// round every fence, the held finger walks the player and the joystick does not steer, so UIManager
// keeps its look hidden.

#include "platform/event/Subscriptions.h"
#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"

class JoystickVisibility : public fw::Behaviour {
public:
    template <class T>
    static void Reflect(fw::TypeBuilder<T>&) {}

    void OnEnable() override;
    void OnDisable() override;

    // Handlers of GameManager::OnGameStart and Carrier::OnWireSurround.
    void OnOpeningWalkStart();
    void OnOpeningWalkEnd();

private:
    fw::Subscriptions _subscriptions;
};
