#include "wires/WireManager.h"

#include <algorithm>
#include <cmath>

namespace Main::Scripts::GamePlay::WireSystem {

FW_REGISTER_COMPONENT(WireManager)

void WireManager::ProcessWires(float value) {
    const int32_t n = static_cast<int32_t>(wires.size());
    if (n == 0) return;
    const float v = static_cast<float>(n) * value;
    if (std::isnan(v)) return;
    // Clamped before the conversion, so a progress far out of range stays defined.
    const int32_t i = static_cast<int32_t>(std::clamp(v, 0.0f, static_cast<float>(n - 1)));
    const float f = v - static_cast<float>(i);
    const float grow = f < 0.0f ? WireData::BareGrow : WireData::BareGrow + OpeningGrowSpan * std::min(f, 1.0f);
    WireArea* segment = wires[static_cast<size_t>(i)].Get();
    // An enemy can break a segment before the walk has laid it; it keeps the broken look until repaired.
    if (segment && !segment->WireAreaData().isBroken) segment->WireAreaData().wireData.SetGrow(grow);
}

void WireManager::ProcessWire(float wireAlpha, const WireData& data) {
    const float grow =
        wireAlpha < 0.0f ? WireData::BareGrow : WireData::BareGrow + RepairGrowSpan * std::min(wireAlpha, 1.0f);
    data.SetGrow(grow);
}

void WireManager::ActivateAllWiresColliders() {
    for (const fw::Ref<WireArea>& segment : wires)
        if (segment) segment->SetColliderTrigger(false);
}

}  // namespace Main::Scripts::GamePlay::WireSystem
