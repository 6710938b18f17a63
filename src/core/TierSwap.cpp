#include "core/TierSwap.h"

#include <algorithm>

#include <glm/glm.hpp>

namespace {

constexpr float ShrinkSeconds = 0.5f;
constexpr float GrowSeconds = 1.0f;

}  // namespace

void SwapTierModels(fw::Transform* left, fw::Transform* reached) {
    if (left) fw::Tweens::Scale(*left, 0.0f, ShrinkSeconds).SetEase(fw::Ease::EaseOutExpo);
    if (reached) fw::Tweens::Scale(*reached, 1.0f, GrowSeconds).SetEase(fw::Ease::EaseOutExpo);
}

void TierModels::Show(const std::vector<fw::Transform*>& models, size_t reached) {
    _scales.resize(std::max(_scales.size(), models.size()));
    for (size_t slot = 0; slot < models.size(); ++slot) {
        fw::Transform* model = models[slot];
        if (!model) continue;
        const float scale = slot == reached ? 1.0f : 0.0f;
        fw::TweenHandle& running = _scales[slot];
        if (model->localScale == glm::vec3(scale) && !running.IsActive()) continue;
        running.Kill();
        running = fw::Tweens::Scale(*model, scale, slot == reached ? GrowSeconds : ShrinkSeconds)
                      .SetEase(fw::Ease::EaseOutExpo);
    }
}
