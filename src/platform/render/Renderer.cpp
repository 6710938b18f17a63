#include "platform/render/Renderer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <set>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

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

// The shadow map covers the ground the camera sees, out to this distance along a view ray at most.
constexpr float ShadowReach = 45.0f;
// How far above the covered ground a caster may stand (trees, the factory's chimney) and still be
// inside the light's box; the box also reaches this far below the ground.
constexpr float ShadowCasterHeight = 12.0f;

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

// Where the view ray through a viewport point meets the ground (y = 0), no farther than ShadowReach.
glm::vec3 GroundSeenAt(const Camera& camera, glm::vec2 viewport) {
    const Ray ray = camera.ViewportPointToRay(viewport);
    float distance = ShadowReach;
    if (ray.direction.y < -1e-4f) distance = std::min(distance, -ray.origin.y / ray.direction.y);
    return ray.origin + ray.direction * std::max(distance, 0.0f);
}

// An orthographic box along the light around the ground the camera sees. Its size is rounded up to
// whole units and its centre moved in steps of one texel, so that the map's texels stay put on the
// ground as the camera follows the character (otherwise the shadows' edges would crawl).
glm::mat4 ShadowViewProjection(const Camera& camera, const glm::vec3& towardsLight) {
    const glm::vec3 corners[4] = {GroundSeenAt(camera, {0.0f, 0.0f}), GroundSeenAt(camera, {1.0f, 0.0f}),
                                  GroundSeenAt(camera, {1.0f, 1.0f}), GroundSeenAt(camera, {0.0f, 1.0f})};
    glm::vec3 centre(0.0f);
    for (const glm::vec3& c : corners) centre += c * 0.25f;
    float radius = 1.0f;
    for (const glm::vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
    radius = std::ceil(radius + 1.0f);

    const glm::vec3 up = std::abs(towardsLight.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::mat4 orientation = glm::lookAt(glm::vec3(0.0f), -towardsLight, up);
    const float texel = 2.0f * radius / float(RenderDevice::ShadowMapSize());
    glm::vec3 centreInLight = glm::vec3(orientation * glm::vec4(centre, 1.0f));
    centreInLight.x = std::floor(centreInLight.x / texel) * texel;
    centreInLight.y = std::floor(centreInLight.y / texel) * texel;
    // The box reaches from well above the tallest caster to below the ground, along the light.
    const float depth = radius + ShadowCasterHeight / std::max(towardsLight.y, 0.2f);
    const glm::mat4 projection = glm::ortho(centreInLight.x - radius, centreInLight.x + radius,
                                            centreInLight.y - radius, centreInLight.y + radius,
                                            -centreInLight.z - depth, -centreInLight.z + depth);
    return projection * orientation;
}

RenderDevice::Lighting SceneLighting(const Camera& camera) {
    RenderDevice::Lighting lighting;
    if (const Light* light = Light::main()) {
        lighting.towardsLight = -light->transform().forward();
        lighting.lightColor = glm::vec3(light->color) * light->intensity;
        lighting.ambient = glm::vec3(light->ambient);
        lighting.shadowStrength = Clamp01(light->shadowStrength);
    } else {
        lighting.towardsLight = -(Euler(50.0f, 30.0f, 0.0f) * glm::vec3(0.0f, 0.0f, 1.0f));
        lighting.lightColor = glm::vec3(Light::DefaultColor) * Light::DefaultIntensity;
        lighting.ambient = glm::vec3(Light::DefaultAmbient);
        lighting.shadowStrength = Light::DefaultShadowStrength;
    }
    lighting.towardsLight = SafeNormalize(lighting.towardsLight);
    lighting.lightViewProjection = ShadowViewProjection(camera, lighting.towardsLight);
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

// Whether a mesh's box lies wholly outside the clip volume of `viewProjection`: all eight corners
// beyond one of its planes. Meshes off the screen (most of the scenery) then cost no draw call, which on
// a software renderer is most of a frame's cost.
bool OutsideView(const MeshBounds& bounds, const glm::mat4& modelViewProjection) {
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec4 local((corner & 1) ? bounds.max.x : bounds.min.x, (corner & 2) ? bounds.max.y : bounds.min.y,
                              (corner & 4) ? bounds.max.z : bounds.min.z, 1.0f);
        const glm::vec4 c = modelViewProjection * local;
        outside[0] += c.x < -c.w;
        outside[1] += c.x > c.w;
        outside[2] += c.y < -c.w;
        outside[3] += c.y > c.w;
        outside[4] += c.z < -c.w;
        outside[5] += c.z > c.w;
    }
    return std::any_of(std::begin(outside), std::end(outside), [](int n) { return n == 8; });
}

// The draw of one renderer; false when there is nothing to draw (an unknown mesh, a hidden wire, a mesh
// outside the view of `viewProjection`).
bool BuildDraw(const MeshRenderer& renderer, const glm::mat4& viewProjection, RenderDevice::MeshDraw& draw) {
    const Mesh* mesh = MeshOf(renderer);
    if (!mesh) return false;
    draw.model = renderer.transform().localToWorldMatrix();
    // Scaled to nothing (a tier's model that is not shown, an item shrunk away): no pixels to draw.
    if (std::abs(glm::determinant(glm::mat3(draw.model))) < 1e-9f) return false;
    if (OutsideView(mesh->bounds, viewProjection * draw.model)) return false;
    const Material material = renderer.drawnMaterial();
    if (!IsKnownShader(material.shader) && state().reportedShaders.emplace(material.shader).second)
        Log::Error("MeshRenderer on \"{}\": there is no shader named \"{}\"; drawing it lit",
                   renderer.gameObject().name, material.shader);
    draw.mesh = mesh;
    draw.color = material.color;
    if (material.shader == "wire") {
        SetReveal(draw, renderer, material);
        if (draw.reveal <= 0.0f) return false;
    }
    return true;
}

// Without shadows the pass is skipped whole: on a software renderer switching to the map's framebuffer
// and back costs a flush of the frame so far.
void DrawShadowMap(const RenderDevice::Lighting& lighting) {
    if (lighting.shadowStrength <= 0.0f) return;
    RenderDevice::BeginShadowPass(lighting.lightViewProjection);
    for (const MeshRenderer* renderer : MeshRenderer::allRenderers()) {
        RenderDevice::MeshDraw draw;
        // A mesh made in code is a road or a path on the ground: nothing for it to shade.
        if (renderer->castShadow && !renderer->HasOwnMesh() && BuildDraw(*renderer, lighting.lightViewProjection, draw))
            RenderDevice::DrawShadowCaster(draw);
    }
    RenderDevice::EndShadowPass();
}

void DrawRenderers(const glm::mat4& viewProjection) {
    for (const MeshRenderer* renderer : MeshRenderer::allRenderers()) {
        RenderDevice::MeshDraw draw;
        if (!BuildDraw(*renderer, viewProjection, draw)) continue;
        if (renderer->HasOwnMesh()) StreamOwnMesh(*renderer, *draw.mesh, renderer->drawnMaterial());
        else RenderDevice::DrawMesh(draw);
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
    RenderDevice::Lighting lighting;
    if (camera) {
        lighting = SceneLighting(*camera);
        DrawShadowMap(lighting);
    }
    RenderDevice::BeginFrame(width, height, camera ? camera->backgroundColor : NoCameraColor);
    if (camera) {
        const glm::mat4 viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
        RenderDevice::BeginScene(viewProjection, lighting);
        DrawRenderers(viewProjection);
        DrawParticles();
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
