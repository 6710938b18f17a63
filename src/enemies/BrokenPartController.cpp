/*
 * Gives a loose body piece its last three to five seconds: two to four of tumbling from its first
 * active frame, then one of shrinking without its rigid body, then destruction.
 */
#include "enemies/BrokenPartController.h"

#include "platform/object/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Random.h"
#include "platform/tween/Tween.h"

FW_REGISTER_COMPONENT(BrokenPartController)

void BrokenPartController::Awake() { rb = GetComponent<fw::Rigidbody>(); }

void BrokenPartController::Start() {
    fw::Tweens::After(
        fw::Random::Range(2.0f, 4.0f),
        [this] {
            // Without its body the piece stays where it lies.
            if (rb) fw::Destroy(rb.Get());
            fw::Tweens::Scale(transform(), 0.0f, 1.0f).OnComplete([this] { fw::Destroy(&gameObject()); });
        },
        this, true);
}
