#include "platform/object/Layers.h"

namespace fw {
namespace {

std::array<std::string, Layers::Count> BuiltInNames() {
    std::array<std::string, Layers::Count> names{};
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::string, Layers::Count>& names() {
    static std::array<std::string, Layers::Count> n = BuiltInNames();
    return n;
}

}  // namespace

void Layers::SetName(int32_t layer, std::string name) {
    if (layer >= 0 && layer < Count) names()[size_t(layer)] = std::move(name);
}

int32_t Layers::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    for (int32_t i = 0; i < Count; ++i)
        if (names()[size_t(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int32_t layer) {
    static const std::string none;
    return layer >= 0 && layer < Count ? names()[size_t(layer)] : none;
}

void Layers::ResetNames() { names() = BuiltInNames(); }

}  // namespace fw
