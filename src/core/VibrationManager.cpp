/*
 * Sends impacts to the haptics service, one at once or several through delayed tween calls that
 * each run SingleImpact.
 */
#include "core/VibrationManager.h"

#include "platform/log/Log.h"
#include "platform/object/TypeRegistry.h"
#include "platform/tween/Tween.h"

FW_REGISTER_COMPONENT(VibrationManager)

namespace {

const char* StrengthName(fw::HapticStrength strength) {
    switch (strength) {
        case fw::HapticStrength::Light: return "Light";
        case fw::HapticStrength::Medium: return "Medium";
        case fw::HapticStrength::Heavy: return "Heavy";
    }
    // Reached only by a value outside the three enumerators; the name is used for the log alone.
    return "Unknown";
}

}  // namespace

void VibrationManager::SingleImpact(Strength intensity, bool shouldDebug) {
    fw::Haptics::Impact(intensity);
    DebugVibration(intensity, shouldDebug);
}

void VibrationManager::MultipleImpact(Strength intensity, int32_t amount, float delay, bool shouldDebug) {
    // Three impacts with a delay of 0.2 are set for 0, 0.2 and 0.4 seconds; an amount of zero or
    // less schedules nothing.
    for (int32_t i = 0; i < amount; ++i)
        fw::Tweens::After(float(i) * delay, [intensity, shouldDebug] { SingleImpact(intensity, shouldDebug); });
}

void VibrationManager::DebugVibration(Strength intensity, bool shouldDebug) {
    if (shouldDebug) fw::Log::Info("Detected {} Vibration.", StrengthName(intensity));
}
