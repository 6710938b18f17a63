/*
 * Turns a tap or a scripted press into onClick, gated by Press().
 */
#include "platform/ui/Button.h"

FW_REGISTER_COMPONENT(fw::Button)

namespace fw {

void Button::Press() {
    if (interactable && isActiveAndEnabled()) onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

}  // namespace fw
