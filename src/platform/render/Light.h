#pragma once
// The scene's directional light: it shines along its transform's +z. The first enabled light is the
// one used; without any, a default light falls from above and behind the viewer's left shoulder.
// It casts a shadow map over what the drawing camera sees: a surface hidden from it keeps the ambient
// light and loses `shadowStrength` of the direct light (0 casts no shadows, 1 leaves only ambient).

#include <glm/glm.hpp>

#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"

namespace fw {

class Light final : public Behaviour {
public:
    // Full light plus ambient stays near 1, so a lit face shows its colour rather than washing out.
    static constexpr glm::vec4 DefaultColor{1.0f, 0.96f, 0.88f, 1.0f};
    static constexpr float DefaultIntensity = 0.75f;
    static constexpr glm::vec4 DefaultAmbient{0.40f, 0.43f, 0.50f, 1.0f};
    // Soft enough that a shaded face keeps its colour (it reads as shade on a sunny day).
    static constexpr float DefaultShadowStrength = 0.6f;

    glm::vec4 color = DefaultColor;
    float intensity = DefaultIntensity;
    // Added to every surface whatever its facing, so the sides away from the light keep their colour.
    glm::vec4 ambient = DefaultAmbient;
    float shadowStrength = DefaultShadowStrength;

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        type.Field("color", &Light::color).Field("intensity", &Light::intensity).Field("ambient", &Light::ambient)
            .Field("shadowStrength", &Light::shadowStrength);
    }

    // These keep the list of enabled lights that the renderer walks; the class is final so that no
    // override can skip them.
    void OnEnable() override;
    void OnDisable() override;

    static Light* main();
};

}  // namespace fw
