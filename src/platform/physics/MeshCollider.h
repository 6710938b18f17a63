#pragma once
// A static triangle mesh: `indices` holds three vertex indices per triangle, `vertices` are in the
// object's local space (offset by `center`). Meant for level geometry; a dynamic rigid body leaves its
// mesh colliders out of its shape (a kinematic one keeps them).

#include <vector>

#include "platform/physics/Collider.h"

namespace fw {

class MeshCollider : public Collider {
public:
    std::vector<glm::vec3> vertices;
    std::vector<int32_t> indices;

    WorldShape Shape() const override;

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        Collider::Reflect(type);
        type.Field("vertices", &MeshCollider::vertices).Field("indices", &MeshCollider::indices);
    }
};

}  // namespace fw
