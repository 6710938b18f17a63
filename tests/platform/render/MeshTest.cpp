/*
 * Checks the built-in meshes, found by name, against a table of their sizes, and checks that their
 * triangles face outwards with matching normals. Each shape in the table runs through both tests.
 */
#include <gtest/gtest.h>

#include "platform/render/Mesh.h"

namespace {

struct Expected {
    const char* name;
    glm::vec3 min;
    glm::vec3 max;
};

class BuiltInMeshes : public ::testing::TestWithParam<Expected> {};

TEST_P(BuiltInMeshes, HaveTheDocumentedSize) {
    const fw::Mesh* mesh = fw::Mesh::Find(GetParam().name);
    ASSERT_NE(mesh, nullptr);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(mesh->bounds.min[axis], GetParam().min[axis], 1e-5f) << axis;
        EXPECT_NEAR(mesh->bounds.max[axis], GetParam().max[axis], 1e-5f) << axis;
    }
}

// The renderer culls back faces, so a triangle wound the wrong way is a hole in the shape. Every
// built-in shape is convex around its centre: each face must face away from it, with the stored normal.
TEST_P(BuiltInMeshes, AreWoundOutwardsWithFlatNormals) {
    const fw::Mesh* mesh = fw::Mesh::Find(GetParam().name);
    ASSERT_NE(mesh, nullptr);
    ASSERT_FALSE(mesh->vertices.empty());
    // The vertices are a plain triangle list without indices, three in a row for each face.
    ASSERT_EQ(mesh->vertices.size() % 3, 0u);
    // The plane is flat, so its own centre lies in its triangles and the dot product below would
    // be 0. From 0.001 lower an upward face gives 0.001, while the other shapes hardly notice the
    // shift.
    const glm::vec3 centre = mesh->bounds.center() - glm::vec3(0.0f, 1e-3f, 0.0f);  // below the plane
    for (size_t i = 0; i < mesh->vertices.size(); i += 3) {
        const glm::vec3 a = mesh->vertices[i].position, b = mesh->vertices[i + 1].position,
                        c = mesh->vertices[i + 2].position;
        // A triangle without area has a zero cross product, which normalizes to NaN and fails the
        // comparisons below.
        const glm::vec3 winding = glm::normalize(glm::cross(b - a, c - a));
        const glm::vec3 middle = (a + b + c) / 3.0f;
        ASSERT_GT(glm::dot(winding, middle - centre), 0.0f) << "triangle " << i / 3;
        // 0.999 allows about 2.6 degrees between the stored normal and the face, so all three
        // corners must carry the face's own direction.
        for (int k = 0; k < 3; ++k) ASSERT_GT(glm::dot(mesh->vertices[i + size_t(k)].normal, winding), 0.999f);
    }
}

INSTANTIATE_TEST_SUITE_P(Procedural, BuiltInMeshes,
                         ::testing::Values(Expected{"box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                           Expected{"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                           Expected{"cylinder", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
                                           Expected{"capsule", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
                                           Expected{"cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                           Expected{"plane", {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeshLookup, AnUnknownNameFindsNothing) { EXPECT_EQ(fw::Mesh::Find("teapot"), nullptr); }

}  // namespace
