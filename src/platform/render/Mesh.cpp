/*
 * Builds the built-in meshes on first use and looks them up by name; the map never changes
 * afterwards, so pointers from Find stay valid.
 */
#include "platform/render/Mesh.h"

#include <map>

#include "platform/render/ProceduralMesh.h"

namespace fw {
namespace {

// The transparent comparison lets Find search by string_view without building a string.
const std::map<std::string, Mesh, std::less<>>& BuiltIns() {
    static const std::map<std::string, Mesh, std::less<>> meshes = [] {
        std::map<std::string, Mesh, std::less<>> all;
        for (Mesh mesh : {ProceduralMesh::Box(), ProceduralMesh::Sphere(), ProceduralMesh::Cylinder(),
                          ProceduralMesh::Capsule(), ProceduralMesh::Cone(), ProceduralMesh::Plane()}) {
            // The key is moved from a copy, so the stored mesh keeps its own name.
            std::string name = mesh.name;
            all.emplace(std::move(name), std::move(mesh));
        }
        return all;
    }();
    return meshes;
}

}  // namespace

const Mesh* Mesh::Find(std::string_view name) {
    const auto& meshes = BuiltIns();
    const auto at = meshes.find(name);
    return at == meshes.end() ? nullptr : &at->second;
}

std::vector<std::string> Mesh::Names() {
    std::vector<std::string> names;
    // Names come out in the map's sorted order, not the order of the list above.
    for (const auto& [name, mesh] : BuiltIns()) names.push_back(name);
    return names;
}

}  // namespace fw
