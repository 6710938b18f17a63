#pragma once
// The owner of every fence segment: the hit limits of the three levels, the wire growth of the opening
// walk (one segment after another, in walking order) and of a repair walk, and the barriers that turn
// solid once the opening walk is over.

#include <cstdint>
#include <vector>

#include "platform/object/Singleton.h"
#include "platform/object/TypeRegistry.h"
#include "wires/WireArea.h"
#include "wires/WireData.h"

namespace Main::Scripts::GamePlay::WireSystem {

class WireManager : public fw::Singleton<WireManager> {
public:
    int32_t wireStabilityLevel1 = 5;
    int32_t wireStabilityLevel2 = 8;
    int32_t wireStabilityLevel3 = 10;
    std::vector<fw::Ref<WireArea>> wires;  // in the order the opening walk passes them

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("wireStabilityLevel1", &WireManager::wireStabilityLevel1)
            .Field("wireStabilityLevel2", &WireManager::wireStabilityLevel2)
            .Field("wireStabilityLevel3", &WireManager::wireStabilityLevel3)
            .Field("wires", &WireManager::wires);
    }

    int32_t WireStabilityLevel1() const { return wireStabilityLevel1; }
    int32_t WireStabilityLevel2() const { return wireStabilityLevel2; }
    int32_t WireStabilityLevel3() const { return wireStabilityLevel3; }

    // `value`: the opening walk's progress, 0 to 1.035. A broken segment keeps its broken look.
    void ProcessWires(float value);
    // `wireAlpha`: a repair walk's progress, 0 to 1.
    void ProcessWire(float wireAlpha, const WireData& data);
    void ActivateAllWiresColliders();

    // The growth of the opening walk: 0.6 up to 0.735 over a segment's share of the walk.
    static constexpr float OpeningGrowSpan = 0.135f;
    // The growth of a repair walk: 0.6 up to 0.75.
    static constexpr float RepairGrowSpan = 0.15f;
};

// A segment the opening walk has laid must still count as laid when its tier changes.
static_assert(WireData::BareGrow < WireData::LooksLaidGrow &&
              WireData::LooksLaidGrow < WireData::BareGrow + WireManager::OpeningGrowSpan);

}  // namespace Main::Scripts::GamePlay::WireSystem
