#pragma once
// How a mesh renderer's surface is drawn: a shader by name, a colour and named float properties.
//
// Shaders:
//   "lit"   flat-shaded colour under the scene's directional light and its ambient light
//   "wire"  the same, revealed along its length by `_Grow`: up to 0.6 nothing shows, from 0.75 on the
//           whole wire; in between the visible part grows from the mesh's low end along its local x or
//           z, whichever is longer once the object's scale is applied. `_Grow` starts at 1 (fully laid).
// Any other shader name draws as "lit" and is reported once by the renderer.

#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>

namespace fw {

class Material {
public:
    static constexpr float WireHiddenGrow = 0.6f;
    static constexpr float WireLaidGrow = 0.75f;

    std::string shader = "lit";
    glm::vec4 color{1.0f};

    Material() = default;
    Material(std::string shaderName, const glm::vec4& baseColor);

    // A property never set reads as the shader's default, or 0.
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    bool HasFloat(std::string_view name) const;

    // The fraction of a "wire" shown for its `_Grow`, in [0, 1].
    float WireReveal() const;

private:
    std::unordered_map<std::string, float> _floats;
};

}  // namespace fw
