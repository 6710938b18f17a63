#pragma once
// Free looking with the pointer: the horizontal axis turns the object about the vertical through
// `player`, the vertical axis swings it about its own right axis through the world origin.

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/TypeRegistry.h"

class CameraMover : public fw::Behaviour {
public:
    // The centre of the horizontal turn. Creation points it at this object itself, so the horizontal
    // turn happens in place.
    fw::Ref<fw::GameObject> player;
    float sensitivity = 1.0f;  // degrees per unit of pointer axis

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& type) {
        type.Field("player", &CameraMover::player).Field("sensitivity", &CameraMover::sensitivity);
    }

    void Awake() override;
    void Update() override;
};
