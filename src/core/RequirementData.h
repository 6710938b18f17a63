#pragma once
// A requirement of the form "so many items of one kind". A plain record: it is a value inside the
// component or asset that holds it. Nothing in the game's rules reads it yet.

#include <cstdint>

#include "core/Enumerations.h"
#include "platform/assets/AssetRefs.h"

struct RequirementData {
    SourceTypes sourceType = SourceTypes::Bronze;
    int32_t requireAmount = 10;
    fw::SpriteRef sprite;

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("sourceType", &RequirementData::sourceType)
            .Field("requireAmount", &RequirementData::requireAmount)
            .Field("sprite", &RequirementData::sprite);
    }
};
