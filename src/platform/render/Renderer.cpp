#include "platform/render/Renderer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <set>
#include <string>

#include "platform/app/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/math/Math.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderDevice.h"

namespace fw {
namespace {

// Blob shadows: how dark a disc is under a mesh standing on the ground, how high a mesh may rise
// before its disc has faded out, and how far the disc reaches past the mesh's footprint.
constexpr float ShadowOpacity = 0.45f;
constexpr float ShadowFadeHeight = 4.0f;
constexpr float ShadowSpread = 1.5f;
constexpr float ShadowMinRadius = 0.1f;
// A mesh whose top is no higher than this is part of the ground and casts no disc.
constexpr float ShadowMinTop = 0.05f;
constexpr float ShadowLift = 0.01f;

constexpr glm::vec4 NoCameraColor{0.0f, 0.0f, 0.0f, 1.0f};

struct OverlayEntry {
    int id;
    int order;
    Renderer::Overlay draw;
};

struct Batch {
    std::vector<Vertex2D> vertices;
    const Texture* texture = nullptr;
};

struct State {
    std::vector<OverlayEntry> overlays;
    int nextOverlayId = 1;
    bool inOverlay = false;
    Batch batch;
    std::set<std::string, std::less<>> reportedMeshes;
    std::set<std::string, std::less<>> reportedShaders;
};

State& state() {
    static State s;
    return s;
}

void FlushOverlay() {
    Batch& batch = state().batch;
    RenderDevice::Draw2D(batch.vertices, batch.texture);
    batch.vertices.clear();
}

void Append2D(std::span<const Vertex2D> vertices, const Texture* texture) {
    State& s = state();
    assert(s.inOverlay && "2D draws belong inside an overlay callback");
    if (!s.inOverlay) return;
    if (texture != s.batch.texture) {
        FlushOverlay();
        s.batch.texture = texture;
    }
    s.batch.vertices.insert(s.batch.vertices.end(), vertices.begin(), vertices.end());
}

RenderDevice::Lighting SceneLighting() {
    RenderDevice::Lighting lighting;
    if (const Light* light = Light::main()) {
        lighting.towardsLight = -light->transform().forward();
        lighting.lightColor = glm::vec3(light->color) * light->intensity;
        lighting.ambient = glm::vec3(light->ambient);
    } else {
        lighting.towardsLight = -(Euler(50.0f, -30.0f, 0.0f) * glm::vec3(0.0f, 0.0f, 1.0f));
        lighting.lightColor = glm::vec3(Light::DefaultColor) * Light::DefaultIntensity;
        lighting.ambient = glm::vec3(Light::DefaultAmbient);
    }
    lighting.towardsLight = SafeNormalize(lighting.towardsLight);
    return lighting;
}

const Mesh* MeshOf(const MeshRenderer& renderer) {
    const Mesh* mesh = renderer.drawnMesh();
    if (!mesh && state().reportedMeshes.emplace(renderer.mesh).second)
        Log::Error("MeshRenderer on \"{}\": there is no mesh named \"{}\"", renderer.gameObject().name, renderer.mesh);
    return mesh;
}

// The wire grows along the mesh's local x or z, whichever is longer once the object's scale is applied.
void SetReveal(RenderDevice::MeshDraw& draw, const MeshRenderer& renderer, const Material& material) {
    const MeshBounds& b = draw.mesh->bounds;
    const glm::vec3 scale = glm::abs(renderer.transform().lossyScale());
    const bool alongX = b.size().x * scale.x > b.size().z * scale.z;
    draw.revealAxis = alongX ? glm::vec3(1.0f, 0.0f, 0.0f) : glm::vec3(0.0f, 0.0f, 1.0f);
    draw.revealStart = alongX ? b.min.x : b.min.z;
    draw.revealLength = alongX ? b.size().x : b.size().z;
    draw.reveal = material.WireReveal();
}

bool IsKnownShader(const std::string& shader) { return shader == "lit" || shader == "wire"; }

// A mesh made in code changes whenever its maker rebuilds it, so it is not kept on the GPU: it goes
// out each frame in world space, lit, with its vertex colours (and no wire reveal).
void StreamOwnMesh(const MeshRenderer& renderer, const Mesh& mesh, const Material& material) {
    static std::vector<RenderDevice::LitVertex> vertices;
    vertices.clear();
    const glm::mat4 model = renderer.transform().localToWorldMatrix();
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    for (const MeshVertex& v : mesh.vertices)
        vertices.push_back({glm::vec3(model * glm::vec4(v.position, 1.0f)), SafeNormalize(normalMatrix * v.normal),
                            v.color * material.color});
    RenderDevice::DrawLitTriangles(vertices);
}

void DrawRenderers() {
    for (const MeshRenderer* renderer : MeshRenderer::allRenderers()) {
        const Mesh* mesh = MeshOf(*renderer);
        if (!mesh) continue;
        const Material material = renderer->drawnMaterial();
        if (!IsKnownShader(material.shader) && state().reportedShaders.emplace(material.shader).second)
            Log::Error("MeshRenderer on \"{}\": there is no shader named \"{}\"; drawing it lit",
                       renderer->gameObject().name, material.shader);
        if (renderer->HasOwnMesh()) {
            StreamOwnMesh(*renderer, *mesh, material);
            continue;
        }
        RenderDevice::MeshDraw draw;
        draw.mesh = mesh;
        draw.model = renderer->transform().localToWorldMatrix();
        draw.color = material.color;
        if (material.shader == "wire") {
            SetReveal(draw, *renderer, material);
            if (draw.reveal <= 0.0f) continue;
        }
        RenderDevice::DrawMesh(draw);
    }
}

void DrawParticles() {
    // Each particle is a small cube built in world space from the box mesh, all in one batch.
    static std::vector<RenderDevice::LitVertex> vertices;
    vertices.clear();
    const Mesh* cube = Mesh::Find("box");
    for (const ParticleSystem* system : ParticleSystem::allSystems())
        for (const ParticleSystem::Particle& p : system->particles()) {
            const float size = p.currentSize();
            for (const MeshVertex& v : cube->vertices)
                vertices.push_back({p.position + v.position * size, v.normal, p.color});
        }
    RenderDevice::DrawLitTriangles(vertices);
}

void DrawShadows() {
    static std::vector<RenderDevice::ShadowVertex> vertices;
    vertices.clear();
    for (const MeshRenderer* renderer : MeshRenderer::allRenderers()) {
        if (!renderer->castShadow || !renderer->drawnMesh()) continue;
        if (const Material material = renderer->drawnMaterial(); material.shader == "wire" && material.WireReveal() <= 0.0f)
            continue;
        const MeshBounds b = renderer->worldBounds();
        if (b.max.y <= ShadowMinTop) continue;
        const float height = std::max(b.min.y, 0.0f);
        const float opacity = ShadowOpacity * (1.0f - Clamp01(height / ShadowFadeHeight));
        if (opacity <= 0.0f) continue;
        // An ellipse over the footprint, so a long thin mesh (a wire, a plank) casts a long thin blob.
        const glm::vec3 c(b.center().x, ShadowLift, b.center().z);
        const float rx = std::max(0.5f * b.size().x, ShadowMinRadius) * ShadowSpread;
        const float rz = std::max(0.5f * b.size().z, ShadowMinRadius) * ShadowSpread;
        // Wound to face up, like the ground it lies on.
        const RenderDevice::ShadowVertex corners[4] = {{c + glm::vec3(-rx, 0.0f, -rz), {-1.0f, -1.0f}, opacity},
                                                       {c + glm::vec3(-rx, 0.0f, rz), {-1.0f, 1.0f}, opacity},
                                                       {c + glm::vec3(rx, 0.0f, rz), {1.0f, 1.0f}, opacity},
                                                       {c + glm::vec3(rx, 0.0f, -rz), {1.0f, -1.0f}, opacity}};
        for (int i : {0, 1, 2, 0, 2, 3}) vertices.push_back(corners[i]);
    }
    RenderDevice::DrawShadows(vertices);
}

void RunOverlays(int32_t width, int32_t height) {
    State& s = state();
    if (s.overlays.empty()) return;
    RenderDevice::BeginOverlay(width, height);
    s.inOverlay = true;
    s.batch.texture = nullptr;
    // A copy: an overlay may add or remove overlays.
    const std::vector<OverlayEntry> overlays = s.overlays;
    for (const OverlayEntry& entry : overlays) entry.draw(width, height);
    FlushOverlay();
    s.inOverlay = false;
}

const EngineHookRegistrar renderHook(Stage::Render, 0, [] { Renderer::RenderFrame(); });

}  // namespace

glm::u8vec4 ScreenImage::Pixel(int32_t x, int32_t yFromTop) const {
    const size_t at = (size_t(yFromTop) * size_t(width) + size_t(x)) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

bool Renderer::AttachContext() { return RenderDevice::Attach(); }
void Renderer::DetachContext() { RenderDevice::Detach(); }
bool Renderer::HasContext() { return RenderDevice::IsAttached(); }

void Renderer::RenderFrame() {
    if (!HasContext()) return;
    const int32_t width = Input::screenWidth();
    const int32_t height = Input::screenHeight();
    const Camera* camera = Camera::drawing();
    RenderDevice::BeginFrame(width, height, camera ? camera->backgroundColor : NoCameraColor);
    if (camera) {
        RenderDevice::BeginScene(camera->projectionMatrix() * camera->worldToCameraMatrix(), SceneLighting());
        DrawRenderers();
        DrawParticles();
        DrawShadows();
    }
    RunOverlays(width, height);
    RenderDevice::EndFrame();
}

int Renderer::AddOverlay(Overlay draw, int order) {
    State& s = state();
    const int id = s.nextOverlayId++;
    OverlayEntry entry{id, order, std::move(draw)};
    const auto at = std::upper_bound(s.overlays.begin(), s.overlays.end(), entry,
                                     [](const OverlayEntry& a, const OverlayEntry& b) { return a.order < b.order; });
    s.overlays.insert(at, std::move(entry));
    return id;
}

void Renderer::RemoveOverlay(int id) {
    std::erase_if(state().overlays, [id](const OverlayEntry& e) { return e.id == id; });
}

void Renderer::DrawQuad(glm::vec2 min, glm::vec2 max, const glm::vec4& color, const Texture* texture, glm::vec2 uvMin,
                        glm::vec2 uvMax) {
    DrawQuad({Vertex2D{min, uvMin, color}, Vertex2D{{max.x, min.y}, {uvMax.x, uvMin.y}, color},
              Vertex2D{max, uvMax, color}, Vertex2D{{min.x, max.y}, {uvMin.x, uvMax.y}, color}},
             texture);
}

void Renderer::DrawQuad(const std::array<Vertex2D, 4>& corners, const Texture* texture) {
    const Vertex2D triangles[6] = {corners[0], corners[1], corners[2], corners[0], corners[2], corners[3]};
    Append2D(triangles, texture);
}

void Renderer::DrawTriangles(std::span<const Vertex2D> vertices, const Texture* texture) {
    Append2D(vertices, texture);
}

ScreenImage Renderer::ReadScreen() {
    ScreenImage image = RenderDevice::ReadScreen(Input::screenWidth(), Input::screenHeight());
    // The screen is opaque; a framebuffer with an alpha channel may still hold blended values.
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

}  // namespace fw
