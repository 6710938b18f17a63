#pragma once
// The records of one fence segment, set by the designer inside its WireArea.

#include <cstdint>

#include "core/Enumerations.h"
#include "platform/object/Transform.h"
#include "platform/object/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace Main::Scripts::GamePlay::WireSystem {

// The two renderers of the active fence model whose wire material shows how far the wire is laid.
struct WireData {
    // The wire material's place in each renderer's list of materials; a renderer here holds one.
    int32_t targetIndex = 0;
    fw::Ref<fw::MeshRenderer> mesh1;
    fw::Ref<fw::MeshRenderer> mesh2;

    // "_Grow" of the wire material: 0.6 shows no wire, 0.75 all of it. The wire shader owns the range.
    static constexpr float BareGrow = fw::Material::WireHiddenGrow;
    static constexpr float LaidGrow = fw::Material::WireLaidGrow;
    // Above this a segment counts as laid. The opening walk leaves its segments short of LaidGrow (at
    // 0.735, or a frame's growth under it), so "laid" cannot mean LaidGrow itself; 0.7 sits well clear
    // of a broken segment's BareGrow and of the opening walk's end.
    static constexpr float LooksLaidGrow = 0.7f;

    // Writes the same "_Grow" to both renderers.
    void SetGrow(float value) const;
    // "_Grow" of the first renderer; 0 without one.
    float Grow() const;

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("targetIndex", &WireData::targetIndex)
            .Field("mesh1", &WireData::mesh1)
            .Field("mesh2", &WireData::mesh2);
    }
};

// What the repair badge shows.
struct WireFixData {
    SourceTypes type = SourceTypes::BronzeWire;  // for the designer; nothing reads it
    int32_t amount = 1;

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("type", &WireFixData::type).Field("amount", &WireFixData::amount);
    }
};

struct WireAreaData {
    bool isBroken = false;
    int32_t damageLimit = 3;  // replaced from the wire manager on creation and on every level change
    fw::Ref<fw::Transform> startPosition;  // where a repair walk begins
    fw::Ref<fw::Transform> endPosition;    // and where it ends
    WireData wireData;
    WireFixData fixData;

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("isBroken", &WireAreaData::isBroken)
            .Field("damageLimit", &WireAreaData::damageLimit)
            .Field("startPosition", &WireAreaData::startPosition)
            .Field("endPosition", &WireAreaData::endPosition)
            .Field("wireData", &WireAreaData::wireData)
            .Field("fixData", &WireAreaData::fixData);
    }
};

}  // namespace Main::Scripts::GamePlay::WireSystem
