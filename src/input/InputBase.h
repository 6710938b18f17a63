#pragma once
// The base of every way of reading the player's finger, and the owner of the three input events that
// all of them raise. Consumers (movers, the player, the wire walk, the turret, the tutorial) listen
// here and never learn which input component the scene placed.

#include <glm/glm.hpp>

#include "platform/event/Event.h"
#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"

class InputBase : public fw::Behaviour {
public:
    // A touch has begun.
    static inline fw::Event<> OnInputPressed;
    // A touch has ended. No source raises a zero drag before it: consumers reset their direction here.
    static inline fw::Event<> OnInputReleased;
    // The current steering value while the touch lasts; what it means depends on the source.
    static inline fw::Event<glm::vec2> OnInputDrag;
};
