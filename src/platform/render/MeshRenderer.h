#pragma once
// Draws one built-in mesh (Mesh.h) with its own material. The designer fields give the shared look;
// material() is this renderer's instance, made from them the first time it is asked for, and from
// then on the one drawn (so changing `color` afterwards has no effect: change material().color).
// A copy made by Instantiate starts again from the designer fields.
//
// A mesh made in code (SetMesh: a road built along a path) is drawn instead of the named one, with
// its vertex colours; it is not a designer field, so a copy starts without it and its maker builds
// it again.
//
// With castShadow, the mesh casts the directional light's shadow (Light.h) onto everything, itself
// included; every lit surface receives shadows. Flat ground meshes turn it off, as nothing lies under them.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace fw {

// A named float of the material as the designer sets it ("_Grow" of a wire not laid yet).
struct MaterialFloat {
    std::string name;
    float value = 0.0f;

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        type.Field("name", &MaterialFloat::name).Field("value", &MaterialFloat::value);
    }
};

class MeshRenderer final : public Behaviour {
public:
    std::string mesh = "box";
    std::string shader = "lit";
    glm::vec4 color{1.0f};
    bool castShadow = true;
    std::vector<MaterialFloat> floats;  // set on the material before anything else touches it

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        type.Field("mesh", &MeshRenderer::mesh)
            .Field("shader", &MeshRenderer::shader)
            .Field("color", &MeshRenderer::color)
            .Field("castShadow", &MeshRenderer::castShadow)
            .Field("floats", &MeshRenderer::floats);
    }

    // These keep the list of enabled renderers that the renderer walks; the class is final so that no
    // override can skip them.
    void OnEnable() override;
    void OnDisable() override;

    void SetMesh(std::shared_ptr<const Mesh> mesh) { _ownMesh = std::move(mesh); }
    // The mesh drawn: the one made in code if any, else the built-in one named by `mesh` (or none).
    const Mesh* drawnMesh() const;
    bool HasOwnMesh() const { return _ownMesh != nullptr; }

    Material& material();
    // The material drawn now: the instance if there is one, else one made from the designer fields.
    Material drawnMaterial() const;
    // The mesh's bounds in world space (axis-aligned around the transformed box); a point at the
    // object's position when the mesh name is unknown.
    MeshBounds worldBounds() const;

    // Enabled renderers, in the order they were enabled.
    static const std::vector<MeshRenderer*>& allRenderers();

private:
    Material DesignerMaterial() const;

    std::unique_ptr<Material> _material;
    std::shared_ptr<const Mesh> _ownMesh;
};

}  // namespace fw
