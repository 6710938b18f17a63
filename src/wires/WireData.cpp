#include "wires/WireData.h"

#include <string_view>

namespace Main::Scripts::GamePlay::WireSystem {

namespace {
constexpr std::string_view GrowProperty = "_Grow";
}  // namespace

void WireData::SetGrow(float value) const {
    // Our renderers carry one material each, so only index 0 names one; the segment reports any
    // other index when it wakes.
    if (targetIndex != 0) return;
    if (mesh1) mesh1->material().SetFloat(GrowProperty, value);
    if (mesh2) mesh2->material().SetFloat(GrowProperty, value);
}

float WireData::Grow() const { return mesh1 ? mesh1->material().GetFloat(GrowProperty) : 0.0f; }

}  // namespace Main::Scripts::GamePlay::WireSystem
