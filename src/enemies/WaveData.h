#pragma once
// One wave of the wave manager's list, authored in the scene.

#include <cstdint>
#include <string>

#include "platform/object/TypeRegistry.h"

struct WaveData {
    std::string title;          // the designer's label; the game never reads it
    int32_t enemyAmount = 0;    // enemies the wave spawns, one after another
    float delay = 0.0f;         // seconds before its first enemy

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("title", &WaveData::title).Field("enemyAmount", &WaveData::enemyAmount).Field("delay", &WaveData::delay);
    }
};
