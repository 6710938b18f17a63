#pragma once
// The player's sound switch, a control of the start screen: it turns every sound of the game on or off
// and keeps the choice in the preferences ("SOUND": 1 on, 0 off; on when never chosen). Haptics are not
// its business: they keep to their own rules.

#include <string>

#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"
#include "platform/ui/Text.h"

class SoundSwitch : public fw::Behaviour {
public:
    static constexpr const char* SoundKey = "SOUND";

    fw::Ref<fw::Text> label;
    std::string onText = "SOUND ON";
    std::string offText = "SOUND OFF";

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("label", &SoundSwitch::label).Field("onText", &SoundSwitch::onText).Field("offText", &SoundSwitch::offText);
    }

    void Awake() override;

    // Bound to the switch's button: flips the stored choice and applies it.
    void Toggle();

    static bool IsOn();
    // Mutes or unmutes the sound as the stored choice says.
    static void Apply();

private:
    void ShowState();
};
