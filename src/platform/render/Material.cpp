/*
 * Stores a material's named floats and turns the wire shader's grow value into the fraction to
 * draw.
 */
#include "platform/render/Material.h"

#include "platform/math/Math.h"

namespace fw {
namespace {

constexpr std::string_view GrowProperty = "_Grow";

}  // namespace

Material::Material(std::string shaderName, const glm::vec4& baseColor) : shader(std::move(shaderName)), color(baseColor) {}

float Material::GetFloat(std::string_view name) const {
    if (const auto at = _floats.find(std::string(name)); at != _floats.end()) return at->second;
    // Reached only when nothing was set, so a stored 0 stays 0; HasFloat still answers false for
    // this default.
    if (shader == "wire" && name == GrowProperty) return 1.0f;
    return 0.0f;
}

void Material::SetFloat(std::string_view name, float value) { _floats[std::string(name)] = value; }

bool Material::HasFloat(std::string_view name) const { return _floats.contains(std::string(name)); }

float Material::WireReveal() const {
    return InverseLerp(WireHiddenGrow, WireLaidGrow, GetFloat(GrowProperty));
}

}  // namespace fw
