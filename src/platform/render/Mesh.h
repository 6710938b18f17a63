#pragma once
// Triangle meshes for the low-poly look, found by name. The built-in shapes are made in code
// (ProceduralMesh.cpp) with one normal per face, so lighting shows each facet:
//
//   "box"       1 x 1 x 1, centred
//   "sphere"    diameter 1, centred
//   "cylinder"  diameter 1, height 2 along y, centred
//   "capsule"   diameter 1, height 2 along y (rounded ends included), centred
//   "cone"      base diameter 1 at y = -0.5, tip at y = 0.5
//   "plane"     10 x 10 in x and z at y = 0, facing up
//
// (the sizes of the mainstream engines' primitives, so level data made for them keeps its scale).
// Triangles are listed one after another, wound so that cross(b - a, c - a) points out of the shape.

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace fw {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    // Multiplies the material's colour. The built-in meshes are white; meshes made in code (a striped
    // road) shade their parts with it.
    glm::vec4 color{1.0f};
};

// An axis-aligned box by its corners. (The physics' Bounds, by centre and half extents, is a type of
// its own name, so that code that both draws and collides, a road, can see the two.)
struct MeshBounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
};

class Mesh {
public:
    std::string name;
    std::vector<MeshVertex> vertices;  // three per triangle
    MeshBounds bounds;

    // A built-in mesh by name, or nullptr. The meshes live as long as the program.
    static const Mesh* Find(std::string_view name);
    static std::vector<std::string> Names();
};

}  // namespace fw
