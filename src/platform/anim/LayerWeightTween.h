#pragma once
// A tween of an animator layer's weight, from its weight when the tween starts (the tween library's
// options apply: ease, delay, callbacks). Owned by the animator: destroying it ends the tween.

#include <cstdint>

#include "platform/anim/Animator.h"
#include "platform/tween/Tween.h"

namespace fw::Tweens {

TweenHandle LayerWeight(Animator& animator, int32_t layer, float to, float duration);

}  // namespace fw::Tweens
