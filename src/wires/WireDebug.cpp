#include "wires/WireDebug.h"

#include "platform/log/Log.h"
#include "wires/WireArea.h"
#include "wires/WireManager.h"

namespace Main::Scripts::GamePlay::WireSystem::WireDebug {

WireArea* BreakFirstWholeSegment() {
    WireManager* manager = WireManager::Instance();
    if (!manager) {
        fw::Log::Warning("Debug: no wire manager in this scene, so no fence segment to break");
        return nullptr;
    }
    for (const fw::Ref<WireArea>& entry : manager->wires) {
        WireArea* segment = entry.Get();
        if (!segment || segment->WireAreaData().isBroken) continue;
        // The same hits an enemy would deal, so the break looks and counts as in play.
        while (segment->WireHealth() > 0) segment->OnReceiveDamage();
        fw::Log::Info("Debug: broke fence segment {}", segment->gameObject().name);
        return segment;
    }
    fw::Log::Warning("Debug: every fence segment is broken already");
    return nullptr;
}

}  // namespace Main::Scripts::GamePlay::WireSystem::WireDebug
