#include "WaveItem.h"

#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"

FW_REGISTER_COMPONENT(fw::bench::WaveItem)

namespace fw::bench {

// lifecycle

void WaveItem::Start() {
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->AddForce(impulse, ForceMode::Impulse);
    // The tween belongs to the model's object, so it ends with the item.
    if (Transform* t = model.Get())
        Tweens::LocalAxisRotate(*t, {0.0f, 1.0f, 0.0f}, 360.0f, spinPeriod).SetLoops(-1).SetEase(Ease::Linear);
}

}  // namespace fw::bench
