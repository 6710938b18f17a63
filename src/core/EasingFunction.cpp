#include "core/EasingFunction.h"

#include <array>
#include <cstddef>
#include <utility>

namespace {

// One instantiation per member, so each ease is a distinct plain function a caller can keep.
template <EasingFunction::Ease E>
float Evaluate(float start, float end, float value) {
    return fw::EvaluateEase(E, start, end, value);
}

template <std::size_t... Index>
constexpr std::array<EasingFunction::Function, sizeof...(Index)> MakeTable(std::index_sequence<Index...>) {
    return {&Evaluate<static_cast<EasingFunction::Ease>(Index)>...};
}

constexpr auto Functions = MakeTable(std::make_index_sequence<fw::EaseCount>{});

}  // namespace

EasingFunction::Function EasingFunction::GetEasingFunction(Ease ease) {
    const auto index = static_cast<int32_t>(ease);
    if (!fw::IsValidEase(index)) return nullptr;
    return Functions[static_cast<std::size_t>(index)];
}
