#pragma once
// Fades a part of a UI tree as one: every graphic at or below the group's object draws with its alpha
// multiplied by the group's (and by those of the groups above it). Touches are not affected: a group
// at alpha 0 hides its graphics but they still take the touches they would take when shown, so a
// control can stay usable while its look is put away (the joystick where the finger does not steer).

#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"

namespace fw {

class GameObject;

class CanvasGroup final : public Behaviour {
public:
    float alpha = 1.0f;  // 0 to 1

    template <class T> static void Reflect(TypeBuilder<T>& type) { type.Field("alpha", &CanvasGroup::alpha); }

    // The product of the enabled groups' alphas on `object` and its ancestors (1 with none).
    static float AlphaOf(const GameObject& object);
};

}  // namespace fw
