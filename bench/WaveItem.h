#pragma once
// A loose item of the wave: a rigid body dropped into the arena with a small push, whose visible model
// (a child object) spins about its up axis for as long as the item lives.

#include "platform/object/Component.h"
#include "platform/object/Transform.h"
#include "platform/object/TypeRegistry.h"

namespace fw::bench {

class WaveItem final : public Behaviour {
public:
    glm::vec3 impulse{0.0f};  // given once, at the start (mass × velocity change)
    float spinPeriod = 2.0f;  // seconds per full turn
    Ref<Transform> model;

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        type.Field("impulse", &WaveItem::impulse)
            .Field("spinPeriod", &WaveItem::spinPeriod)
            .Field("model", &WaveItem::model);
    }

    // lifecycle
    void Start() override;
};

}  // namespace fw::bench
