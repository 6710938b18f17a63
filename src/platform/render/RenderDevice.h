#pragma once
// Every GL call of the renderer, behind a narrow interface: programs, buffers, textures and the draws
// the Renderer asks for. Internal to platform/render (the Renderer and Texture use it).
//
// One program source serves desktop GL 3.3 core and GLES 3.0: the version line is chosen when the
// context is attached. Geometry arrives in world space for the dynamic batch (particles) and in mesh
// space with a model matrix for meshes.
//
// Shadows: a depth-only pass draws the casters into a shadow map (a depth texture compared in the
// shader, which GLES 3.0 has) seen from the directional light; the lit program then darkens what the
// map says is hidden from the light, with one bilinear-filtered comparison for a soft edge.

#include <cstdint>
#include <span>

#include <glm/glm.hpp>

#include "platform/render/Renderer.h"

namespace fw {

class Mesh;
class Texture;

class RenderDevice {
public:
    // A vertex of the lit program: particles are built straight in world space from these.
    struct LitVertex {
        glm::vec3 position;
        glm::vec3 normal;
        glm::vec4 color;
    };
    struct Lighting {
        glm::vec3 towardsLight;  // unit
        glm::vec3 lightColor;    // colour times intensity
        glm::vec3 ambient;
        // World to the shadow map's clip space; strength 0 draws no shadows.
        glm::mat4 lightViewProjection{1.0f};
        float shadowStrength = 0.0f;
    };
    struct MeshDraw {
        const Mesh* mesh = nullptr;
        glm::mat4 model{1.0f};
        glm::vec4 color{1.0f};
        // The wire's reveal: fragments whose dot(meshPosition, revealAxis) lies beyond
        // revealStart + reveal * revealLength are dropped. reveal >= 1 shows everything.
        glm::vec3 revealAxis{0.0f, 0.0f, 1.0f};
        float revealStart = 0.0f;
        float revealLength = 1.0f;
        float reveal = 1.0f;
    };

    static bool Attach();
    static void Detach();
    static bool IsAttached();

    // The shadow map's edge in texels (square), fixed when the context is attached.
    static int32_t ShadowMapSize();
    // The depth pass into the shadow map; the draws between Begin and End are casters.
    static void BeginShadowPass(const glm::mat4& lightViewProjection);
    static void DrawShadowCaster(const MeshDraw& draw);
    static void EndShadowPass();

    static void BeginFrame(int32_t width, int32_t height, const glm::vec4& clearColor);
    static void BeginScene(const glm::mat4& viewProjection, const Lighting& lighting);
    static void DrawMesh(const MeshDraw& draw);
    static void DrawLitTriangles(std::span<const LitVertex> vertices);
    static void BeginOverlay(int32_t width, int32_t height);
    static void Draw2D(std::span<const Vertex2D> vertices, const Texture* texture);
    static void EndFrame();

    static ScreenImage ReadScreen(int32_t width, int32_t height);
    static void ReleaseTexture(const Texture& texture);
};

}  // namespace fw
