#pragma once
// The "MAX" sign over a full stack: it shows while the carrier takes no more items (the stack is at
// its carry limit) and rides just above the highest carried item. It only reads the stack, so it can
// sit on any object; the player's template gives it a child of the player.

#include "platform/object/Component.h"
#include "platform/object/Transform.h"
#include "platform/object/TypeRegistry.h"

namespace Main::Scripts::GamePlay::SourceSystem {

class StackFullSign : public fw::Behaviour {
public:
    fw::Ref<fw::Transform> stackSocket;  // the stack's parent: the sign stands above its highest item
    fw::Ref<fw::GameObject> sign;        // shown while the stack is full; a child of this object
    float height = 0.7f;                 // above the highest item's centre, in the socket's units

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("stackSocket", &StackFullSign::stackSocket).Required()
            .Field("sign", &StackFullSign::sign).Required()
            .Field("height", &StackFullSign::height);
    }

    void Update() override;
};

}  // namespace Main::Scripts::GamePlay::SourceSystem
