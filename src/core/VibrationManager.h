#pragma once
// The game's one entry point for haptic feedback: an impact of a strength, forwarded to the platform's
// haptics service, with an optional log line ("Detected Heavy Vibration."). All static; no instance is
// needed, though the type can sit in a scene.

#include <cstdint>

#include "platform/haptics/Haptics.h"
#include "platform/object/Component.h"

class VibrationManager : public fw::Behaviour {
public:
    using Strength = fw::HapticStrength;

    static void SingleImpact(Strength intensity, bool shouldDebug);
    // `amount` impacts, `delay` seconds apart (regardless of the time scale); the first on the next tween
    // update.
    static void MultipleImpact(Strength intensity, int32_t amount, float delay, bool shouldDebug);

private:
    static void DebugVibration(Strength intensity, bool shouldDebug);
};
