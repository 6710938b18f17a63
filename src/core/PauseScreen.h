#pragma once
// Holds a level in play still once the player has left it. The engine stops the game's time while the
// window is away (another window, the home button, a call); when the player leaves during play, this
// keeps the pause held beyond the return and shows its panel ("TAP TO CONTINUE") until a touch on it
// calls Continue. Away from play (the start screen, the end screens) the game goes on by itself when
// the window comes back: nothing there runs against the clock.
//
// The component sits on an object that stays active; the panel beneath it is shown only while held.

#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"

class PauseScreen : public fw::Behaviour {
public:
    fw::Ref<fw::GameObject> panel;

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& type) {
        type.Field("panel", &PauseScreen::panel).Required();
    }

    // The last frame before the pause runs Update: the one whose input lost the focus.
    void Update() override;
    void OnDisable() override;

    // Bound to the panel's control: lets the pause go and hides the panel.
    void Continue();

private:
    bool _holding = false;
};
