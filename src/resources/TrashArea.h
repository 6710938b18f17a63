#pragma once
// A spot where the player gets rid of what it carries: while it stands in the volume, the bottom item
// of its stack, of whatever kind, flies to the target point about five times a second, shrinks and is
// gone. Nothing is paid for it.

#include "platform/object/Component.h"
#include "platform/object/Transform.h"
#include "platform/object/TypeRegistry.h"

namespace Main::Scripts::GamePlay::TrashArea {

class TrashArea : public fw::Behaviour {
public:
    fw::Ref<fw::Transform> targetPoint;  // where discarded items fly to

    void OnTriggerStay(fw::Collider& other) override;

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("targetPoint", &TrashArea::targetPoint).Required();
    }

private:
    // Countdown to the next discard, from 1 to 0 at 5 a second. It is not reset when the player leaves:
    // the next visit goes on from where it stopped.
    float _delay = 1.0f;
};

}  // namespace Main::Scripts::GamePlay::TrashArea
