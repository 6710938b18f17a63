#pragma once
// The wave's player: runs round a circle about the centre at a steady pace, facing the way it runs.
// Its object carries a kinematic body, so the physics sees it move and it pushes loose bodies aside.

#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"

namespace fw::bench {

class WavePlayer final : public Behaviour {
public:
    float circleRadius = 15.0f;  // units
    float speed = 4.5f;          // units per second along the circle
    float height = 0.9f;         // of the object's origin above the ground

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        type.Field("circleRadius", &WavePlayer::circleRadius)
            .Field("speed", &WavePlayer::speed)
            .Field("height", &WavePlayer::height);
    }

    // lifecycle
    void Awake() override;
    void Update() override;

private:
    void PlaceAt(float seconds);
};

}  // namespace fw::bench
