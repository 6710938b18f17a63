/*
 * Passes an impact on to the one installed backend, or drops it while none is set; SetBackend
 * swaps that backend and hands the old one's ownership back.
 */
#include "platform/haptics/Haptics.h"

namespace fw {
namespace {

std::unique_ptr<HapticsBackend>& backend() {
    static std::unique_ptr<HapticsBackend> b;
    return b;
}

}  // namespace

void Haptics::Impact(HapticStrength strength) {
    if (backend()) backend()->Impact(strength);
}

std::unique_ptr<HapticsBackend> Haptics::SetBackend(std::unique_ptr<HapticsBackend> next) {
    std::unique_ptr<HapticsBackend> previous = std::move(backend());
    backend() = std::move(next);
    return previous;
}

}  // namespace fw
