#pragma once
// Haptic feedback: one impact of a given strength. The desktop backend does nothing; a phone build
// installs one that vibrates the device. Tests install a recorder.

#include <cstdint>
#include <memory>

namespace fw {

enum class HapticStrength : int32_t { Light = 0, Medium = 1, Heavy = 2 };

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void Impact(HapticStrength strength) = 0;
};

class Haptics {
public:
    static void Impact(HapticStrength strength);
    // Replaces the backend; none restores the desktop one (which does nothing). Returns the old one.
    static std::unique_ptr<HapticsBackend> SetBackend(std::unique_ptr<HapticsBackend> backend);
};

}  // namespace fw
