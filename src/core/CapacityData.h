#pragma once
// One carry-capacity level.

#include <cstdint>

#include "platform/assets/DataAsset.h"

class CapacityData : public fw::DataAsset {
public:
    int32_t capacity = 0;       // the carry limit compared with the stack size
    int32_t level = 0;          // 1, 2 or 3
    int32_t upgradeMoney = 0;   // price of the upgrade to the next level
    bool isUpgradable = true;

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("capacity", &CapacityData::capacity)
            .Field("level", &CapacityData::level)
            .Field("upgradeMoney", &CapacityData::upgradeMoney)
            .Field("isUpgradable", &CapacityData::isUpgradable);
    }
};
