/*
 * Starts two independent tweens and returns at once, without waiting for either to end.
 */
#include "core/TierSwap.h"

#include "platform/tween/Tween.h"

void SwapTierModels(fw::Transform* left, fw::Transform* reached) {
    if (left) fw::Tweens::Scale(*left, 0.0f, 0.5f).SetEase(fw::Ease::EaseOutExpo);
    if (reached) fw::Tweens::Scale(*reached, 1.0f, 1.0f).SetEase(fw::Ease::EaseOutExpo);
}
