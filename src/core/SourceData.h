#pragma once
// One resource kind: its icon, what is spawned for it, and how an item of it sits on the carried stack.

#include <glm/glm.hpp>

#include "core/Enumerations.h"
#include "platform/assets/AssetRefs.h"
#include "platform/assets/DataAsset.h"

class SourceData : public fw::DataAsset {
public:
    SourceTypes type = SourceTypes::Bronze;
    fw::SpriteRef sprite;                  // shown on storage and output displays
    fw::Ref<fw::GameObject> prefab;        // template a mine (ore) or a processor (wire) spawns
    glm::vec3 stackRotation{0.0f};         // Euler degrees, local, on the stack
    glm::vec3 stackScale{1.0f};            // local, on the stack

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("type", &SourceData::type)
            .Field("sprite", &SourceData::sprite)
            .Field("prefab", &SourceData::prefab).Required()
            .Field("stackRotation", &SourceData::stackRotation)
            .Field("stackScale", &SourceData::stackScale);
    }
};
