#pragma once
// The renderer, and the table of contents of platform/render:
//
//   Camera          perspective view, world <-> screen projections, Camera::main()
//   Light           the one directional light and the ambient light
//   MeshRenderer    a built-in mesh, or one made in code, with its own Material (shaders "lit", "wire")
//   Mesh            the built-in low-poly meshes by name (ProceduralMesh makes them)
//   ParticleSystem  bursts of small particles
//   Sprites         PNG sprites from the asset folder, loaded once, and the built-in ones drawn in code
//   Texture         RGBA images for the overlay
//   Renderer        this file: the frame's draw, the overlay hook and its 2D API, screenshots
//
// The Render stage of the frame draws the shadow map from the light, then the view of
// Camera::drawing(): every enabled MeshRenderer, the particles, then the overlays. It does so only
// while a GL context is attached (the Window attaches one); without one the stage does nothing, so
// headless runs and tests need no GL. Components never touch GL: the renderer reads their fields each frame.
//
// The overlay (the UI draws itself here):
//
//   int id = Renderer::AddOverlay([](int32_t width, int32_t height) {
//       Renderer::DrawQuad({10, 10}, {110, 60}, {1, 1, 1, 1}, &buttonTexture);
//   }, order);
//
// Overlays run after the 3D pass, in ascending order (then the order they were added), with depth
// testing off and alpha blending on (straight, not premultiplied, alpha). Inside one, positions are
// pixels with the origin at the bottom-left of the screen, width x height in size (the screen size).
// Later quads draw over earlier ones. Texture coordinates are as Texture.h describes; a quad without
// a texture is filled with its colour, and with one the texture's pixels are multiplied by the colour
// (so a glyph atlas with white glyphs in its alpha prints text in any colour). The draw calls do
// nothing outside an overlay.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace fw {

class Texture;

struct Vertex2D {
    glm::vec2 position{0.0f};  // pixels, origin bottom-left
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

// A read-back of the screen: 8-bit RGBA, rows from the top down (as in an image file).
struct ScreenImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;

    glm::u8vec4 Pixel(int32_t x, int32_t yFromTop) const;
};

class Renderer {
public:
    using Overlay = std::function<void(int32_t width, int32_t height)>;

    // context: the Window attaches its GL context once it is current, and detaches it before deleting
    // it. Returns false (logged) when the shaders cannot be built in that context.
    static bool AttachContext();
    static void DetachContext();
    static bool HasContext();

    // The Render stage: draws the frame into the current framebuffer (the window swaps it).
    static void RenderFrame();

    // overlay
    static int AddOverlay(Overlay draw, int order = 0);
    static void RemoveOverlay(int id);
    // An axis-aligned quad from `min` (bottom-left) to `max` (top-right).
    static void DrawQuad(glm::vec2 min, glm::vec2 max, const glm::vec4& color, const Texture* texture = nullptr,
                         glm::vec2 uvMin = {0.0f, 0.0f}, glm::vec2 uvMax = {1.0f, 1.0f});
    // Any quad, corners counter-clockwise from the bottom-left (rotated images, skewed bars).
    static void DrawQuad(const std::array<Vertex2D, 4>& corners, const Texture* texture = nullptr);
    // Free triangles, three vertices each (radial fills, nine-slice borders).
    static void DrawTriangles(std::span<const Vertex2D> vertices, const Texture* texture = nullptr);

    // screenshots: what the last RenderFrame drew (call before the window swaps buffers). Without a
    // context the image is empty and saving fails.
    static ScreenImage ReadScreen();
    static bool SaveScreenshot(const std::filesystem::path& png);
};

}  // namespace fw
