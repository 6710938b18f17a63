#pragma once
// Hands out the records of tiers 2 and 3 when something is upgraded. No consumer reads the tier-1
// entries: each starts from its own designer-set reference. The field names are the designers' own
// (irregular); the properties are regular. Consumers ask by level (`SourceForLevel(level)`, ...), one
// lookup per kind, and take it only for an upgrade tier (`IsUpgradeTier`).

#include <cstdint>

#include "core/CapacityData.h"
#include "core/FactorieData.h"
#include "core/SourceData.h"
#include "platform/object/Singleton.h"

class DataContainer : public fw::Singleton<DataContainer> {
public:
    FactorieData* FactorieDataLvl2() const { return factorieDataLvl2.Get(); }
    FactorieData* FactorieDataLvl3() const { return factorieDataLvl3.Get(); }
    SourceData* SourceLvl1() const { return sourceLvl.Get(); }
    SourceData* SourceLvl2() const { return sourceLv2.Get(); }
    SourceData* SourceLvl3() const { return sourceLv3.Get(); }
    SourceData* WireLvl1() const { return wireLvl1.Get(); }
    SourceData* WireLvl2() const { return wireLv2.Get(); }
    SourceData* WireLvl3() const { return wireLv3.Get(); }
    CapacityData* CapacityLvl1() const { return capacityLv1.Get(); }
    CapacityData* CapacityLvl2() const { return capacityLv2.Get(); }
    CapacityData* CapacityLvl3() const { return capacityLv3.Get(); }

    // The record of tier `level` (1, 2 or 3); none for any other level.
    FactorieData* FactorieDataForLevel(int32_t level) const;
    SourceData* SourceForLevel(int32_t level) const;
    SourceData* WireForLevel(int32_t level) const;
    CapacityData* CapacityForLevel(int32_t level) const;

    // The levels an upgrade can reach; the upgrade signals carry others only by a designer's mistake,
    // and those change nothing.
    static bool IsUpgradeTier(int32_t level) { return level == 2 || level == 3; }

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("factorieDataLvl1", &DataContainer::factorieDataLvl1).Required()
            .Field("factorieDataLvl2", &DataContainer::factorieDataLvl2).Required()
            .Field("factorieDataLvl3", &DataContainer::factorieDataLvl3).Required()
            .Field("sourceLvl", &DataContainer::sourceLvl).Required()
            .Field("sourceLv2", &DataContainer::sourceLv2).Required()
            .Field("sourceLv3", &DataContainer::sourceLv3).Required()
            .Field("wireLvl1", &DataContainer::wireLvl1).Required()
            .Field("wireLv2", &DataContainer::wireLv2).Required()
            .Field("wireLv3", &DataContainer::wireLv3).Required()
            .Field("capacityLv1", &DataContainer::capacityLv1).Required()
            .Field("capacityLv2", &DataContainer::capacityLv2).Required()
            .Field("capacityLv3", &DataContainer::capacityLv3).Required();
    }

private:
    fw::Ref<FactorieData> factorieDataLvl1;
    fw::Ref<FactorieData> factorieDataLvl2;
    fw::Ref<FactorieData> factorieDataLvl3;
    fw::Ref<SourceData> sourceLvl;
    fw::Ref<SourceData> sourceLv2;
    fw::Ref<SourceData> sourceLv3;
    fw::Ref<SourceData> wireLvl1;
    fw::Ref<SourceData> wireLv2;
    fw::Ref<SourceData> wireLv3;
    fw::Ref<CapacityData> capacityLv1;
    fw::Ref<CapacityData> capacityLv2;
    fw::Ref<CapacityData> capacityLv3;
};
