/*
 * Settles what a renderer draws, its mesh and material, and the box that mesh fills in world
 * space. Instances held here win; otherwise the mesh is looked up by name and the material built
 * from the designer fields. Enabling and disabling keep a shared list of raw pointers, which owns
 * none of them.
 */
#include "platform/render/MeshRenderer.h"

#include <limits>

#include "platform/object/Transform.h"

namespace fw {
namespace {

std::vector<MeshRenderer*>& enabledRenderers() {
    static std::vector<MeshRenderer*> renderers;
    return renderers;
}

}  // namespace

void MeshRenderer::OnEnable() { enabledRenderers().push_back(this); }
void MeshRenderer::OnDisable() { std::erase(enabledRenderers(), this); }

const std::vector<MeshRenderer*>& MeshRenderer::allRenderers() { return enabledRenderers(); }

Material& MeshRenderer::material() {
    if (!_material) _material = std::make_unique<Material>(DesignerMaterial());
    return *_material;
}

// Returns a copy and stores nothing, so until material() is called later edits of the designer
// fields still show.
Material MeshRenderer::drawnMaterial() const { return _material ? *_material : DesignerMaterial(); }

Material MeshRenderer::DesignerMaterial() const {
    Material made(shader, color);
    for (const MaterialFloat& property : floats) made.SetFloat(property.name, property.value);
    return made;
}

const Mesh* MeshRenderer::drawnMesh() const { return _ownMesh ? _ownMesh.get() : Mesh::Find(mesh); }

MeshBounds MeshRenderer::worldBounds() const {
    const Mesh* found = drawnMesh();
    if (!found) return MeshBounds{transform().position(), transform().position()};
    const glm::mat4 model = transform().localToWorldMatrix();
    // Starts inside out, so the first corner sets both ends.
    MeshBounds world{glm::vec3(std::numeric_limits<float>::max()), glm::vec3(std::numeric_limits<float>::lowest())};
    // Each bit picks max or min on one axis: corner 5 (binary 101) is max x, min y, max z.
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local((corner & 1) ? found->bounds.max.x : found->bounds.min.x,
                              (corner & 2) ? found->bounds.max.y : found->bounds.min.y,
                              (corner & 4) ? found->bounds.max.z : found->bounds.min.z);
        const glm::vec3 point = glm::vec3(model * glm::vec4(local, 1.0f));
        world.min = glm::min(world.min, point);
        world.max = glm::max(world.max, point);
    }
    return world;
}

}  // namespace fw

FW_REGISTER_COMPONENT(fw::MeshRenderer)
