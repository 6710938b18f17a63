/*
 * Poses an item in its socket and later lets it go, for four to six seconds from drop to
 * destruction.
 */
#include "enemies/EquipItem.h"

#include "platform/object/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Random.h"
#include "platform/tween/Tween.h"

FW_REGISTER_COMPONENT(EquipItem)

void EquipItem::ValidateTransform() {
    // These are local values, so the item must already be a child of its socket.
    fw::Transform& t = transform();
    t.localPosition = localPosition;
    t.SetLocalEulerAngles(localRotation);
    t.localScale = localScale;
}

void EquipItem::DropItem() {
    transform().SetParent(nullptr, true);
    if (auto* body = GetComponent<fw::Rigidbody>()) body->isKinematic = false;
    fw::Tweens::After(
        fw::Random::Range(3.0f, 5.0f),
        [this] {
            // Physics must not move the item while it shrinks.
            if (auto* body = GetComponent<fw::Rigidbody>()) body->isKinematic = true;
            fw::Tweens::Scale(transform(), 0.0f, 1.0f).OnComplete([this] { fw::Destroy(&gameObject()); });
        },
        this, true);
}
