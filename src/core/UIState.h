#pragma once
// A sample page of the social SDK, kept so that its scenes load; it plays no part in the game.

#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"

class UIState : public fw::Behaviour {
public:
    fw::Ref<fw::Component> logView;

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& type) {
        type.Field("logView", &UIState::logView);
    }
};
