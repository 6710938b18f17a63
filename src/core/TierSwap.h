#pragma once
// The one look of a tier change on every tiered object (items, deposits, factories, fences): the model of
// the tier left shrinks away in 0.5 s while the model of the tier reached grows to full size in 1 s, both
// easing out exponentially. A missing model is skipped.
//
//   SwapTierModels  the pair only: items, deposits and factories touch no other tier's model (a deposit
//                   taken back a tier grows its old model again beside the one it had reached)
//   TierModels      every model of an object set on each change, for a fence, which shows exactly one:
//                   a tier can go back (two factories move it each on its own) and a change can come
//                   while the last one still scales, so a model's running scale gives way to its new one

#include <cstddef>
#include <vector>

#include "platform/object/Transform.h"
#include "platform/tween/Tween.h"

void SwapTierModels(fw::Transform* left, fw::Transform* reached);

class TierModels {
public:
    // `models` by tier slot; `reached` is the slot of the tier now shown.
    void Show(const std::vector<fw::Transform*>& models, size_t reached);

private:
    std::vector<fw::TweenHandle> _scales;  // the running scale of each slot's model
};
