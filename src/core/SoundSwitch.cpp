#include "core/SoundSwitch.h"

#include "platform/audio/Audio.h"
#include "platform/object/Methods.h"
#include "platform/prefs/PlayerPrefs.h"

FW_REGISTER_COMPONENT(SoundSwitch)
FW_REGISTER_METHOD(SoundSwitch, Toggle)

void SoundSwitch::Awake() {
    Apply();
    ShowState();
}

void SoundSwitch::Toggle() {
    fw::PlayerPrefs::SetInt(SoundKey, IsOn() ? 0 : 1);
    Apply();
    ShowState();
}

bool SoundSwitch::IsOn() { return fw::PlayerPrefs::GetInt(SoundKey, 1) != 0; }

void SoundSwitch::Apply() { fw::Audio::SetMuted(!IsOn()); }

void SoundSwitch::ShowState() {
    if (label) label->text = IsOn() ? onText : offText;
}
