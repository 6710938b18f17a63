/*
 * Builds a float tween over one layer's weight, with the animator as its owner.
 */
#include "platform/anim/LayerWeightTween.h"

namespace fw::Tweens {

TweenHandle LayerWeight(Animator& animator, int32_t layer, float to, float duration) {
    const Ref<Animator> target(animator);
    // Both callbacks test the Ref: without an animator, reading gives 0 and setting does nothing.
    return Float([target, layer] { return target ? target->GetLayerWeight(layer) : 0.0f; },
                 [target, layer](float weight) {
                     if (target) target->SetLayerWeight(layer, weight);
                 },
                 to, duration, &animator);
}

}  // namespace fw::Tweens
