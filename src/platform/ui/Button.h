#pragma once
// A control that fires its bound calls when pressed: a tap released over it (the event system's click,
// so the finger must go down and up over the button or its children), or Press() from scripted play.
// While not interactable it ignores presses.

#include "platform/object/Component.h"
#include "platform/object/Methods.h"
#include "platform/ui/PointerEvents.h"

namespace fw {

class Button : public Behaviour, public IPointerClickHandler {
public:
    bool interactable = true;
    ActionList onClick;

    // Fires onClick when the button is interactable and live.
    void Press();

    void OnPointerClick(PointerEventData& eventData) override;

    template <class T>
    static void Reflect(TypeBuilder<T>& type) {
        type.Field("interactable", &Button::interactable).Field("onClick", &Button::onClick);
    }
};

}  // namespace fw
