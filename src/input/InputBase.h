#pragma once
// The base of the game's input components and owner of the three input events.

#include <glm/glm.hpp>

#include "platform/event/Event.h"
#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"

class InputBase : public fw::Behaviour {
public:
    static inline fw::Event<> OnInputPressed;
    static inline fw::Event<> OnInputReleased;
    static inline fw::Event<glm::vec2> OnInputDrag;
};
