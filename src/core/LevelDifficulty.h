#pragma once
// How much harder a level is than the layouts' own: from `fromLevel` on (the level number the HUD
// shows, "LEVELTEXT"), every wave sends more enemies and every pad asks more money, by one factor that
// grows by `growthPerLevel` a level up to `maxScale`. The first levels, the layouts as designed, keep
// a factor of 1; so does a scene without this component.
//
// The waves read the factor once, when they start; a pad reads it whenever it shows or takes a price.

#include <cstdint>

#include "platform/object/Singleton.h"
#include "platform/object/TypeRegistry.h"

class LevelDifficulty : public fw::Singleton<LevelDifficulty> {
public:
    int32_t fromLevel = 4;        // the first level number that is harder
    float growthPerLevel = 0.1f;  // added to the factor at fromLevel and at every level after it
    float maxScale = 1.5f;        // the factor never grows past this

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("fromLevel", &LevelDifficulty::fromLevel)
            .Field("growthPerLevel", &LevelDifficulty::growthPerLevel)
            .Field("maxScale", &LevelDifficulty::maxScale);
    }

    // The factor at a level number: 1 before fromLevel, then 1 + growthPerLevel × (level − fromLevel
    // + 1), at most maxScale and never below 1.
    float ScaleAt(int32_t level) const;
    // The factor of the level being played, and a count or a price scaled by it (rounded to whole).
    static float Scale();
    static int32_t Scaled(int32_t amount);
};
