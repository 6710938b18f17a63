/*
 * Registers the container and answers the lookups by level. All four go through ForLevel, each
 * passing its own three references in tier order.
 */
#include "core/DataContainer.h"

FW_REGISTER_COMPONENT(DataContainer)

namespace {

// The order of the arguments decides the tier, as the compiler cannot tell swapped references of
// one type apart.
template <class T>
T* ForLevel(int32_t level, const fw::Ref<T>& lvl1, const fw::Ref<T>& lvl2, const fw::Ref<T>& lvl3) {
    switch (level) {
        case 1: return lvl1.Get();
        case 2: return lvl2.Get();
        case 3: return lvl3.Get();
        // Levels such as 0 or 4 give null, so callers must check the level or the result.
        default: return nullptr;
    }
}

}  // namespace

FactorieData* DataContainer::FactorieDataForLevel(int32_t level) const {
    return ForLevel(level, factorieDataLvl1, factorieDataLvl2, factorieDataLvl3);
}

SourceData* DataContainer::SourceForLevel(int32_t level) const {
    return ForLevel(level, sourceLvl, sourceLv2, sourceLv3);
}

SourceData* DataContainer::WireForLevel(int32_t level) const { return ForLevel(level, wireLvl1, wireLv2, wireLv3); }

CapacityData* DataContainer::CapacityForLevel(int32_t level) const {
    return ForLevel(level, capacityLv1, capacityLv2, capacityLv3);
}
