#pragma once
// One factory level: what it holds, how fast it works, what it costs to upgrade, what it consumes and
// what it makes.

#include <cstdint>

#include "core/SourceData.h"
#include "platform/assets/DataAsset.h"

class FactorieData : public fw::DataAsset {
public:
    int32_t capacity = 0;        // items each storage holds
    float interval = 0.0f;       // seconds: input cooldown and the length of each item's flight
    int32_t level = 0;           // 1, 2 or 3
    int32_t upgradeMoney = 0;    // price of the upgrade to the next level
    bool isUpgradable = true;
    fw::Ref<SourceData> inputSource;   // the ore consumed
    fw::Ref<SourceData> outputSource;  // the wire produced

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("capacity", &FactorieData::capacity)
            .Field("interval", &FactorieData::interval)
            .Field("level", &FactorieData::level)
            .Field("upgradeMoney", &FactorieData::upgradeMoney)
            .Field("isUpgradable", &FactorieData::isUpgradable)
            .Field("inputSource", &FactorieData::inputSource).Required()
            .Field("outputSource", &FactorieData::outputSource).Required();
    }
};
