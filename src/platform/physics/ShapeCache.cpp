#include "platform/physics/PhysicsWorldInternal.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"

namespace fw::physics {
namespace {

float SafeRadius(float radius) { return std::max(radius, 1e-4f); }

}  // namespace

std::unique_ptr<btConvexShape> MakeConvex(const WorldShape& s) {
    switch (s.kind) {
        case WorldShape::Kind::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(glm::max(s.halfExtents, glm::vec3(0.0f))));
            // Bullet keeps the margin inside the box; a thin wall needs a thinner margin to stay a wall.
            const float thinnest = std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
            box->setMargin(std::clamp(thinnest * 0.5f, 0.0f, 0.04f));
            return box;
        }
        case WorldShape::Kind::Sphere: return std::make_unique<btSphereShape>(SafeRadius(s.radius));
        case WorldShape::Kind::Capsule: {
            const float radius = SafeRadius(s.radius);
            const float cylinder = std::max(s.height - 2.0f * radius, 0.0f);
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            return std::make_unique<btCapsuleShape>(radius, cylinder);
        }
        case WorldShape::Kind::Mesh: break;
    }
    return nullptr;
}

std::shared_ptr<btCollisionShape> MakeShape(const WorldShape& s, const Collider& owner) {
    if (s.kind != WorldShape::Kind::Mesh) return std::shared_ptr<btCollisionShape>(MakeConvex(s).release());

    const auto* vertices = s.vertices;
    const auto* indices = s.indices;
    // An empty mesh is one still being filled in; only a broken one is worth a report.
    if (!vertices || !indices || indices->empty()) return std::shared_ptr<btCollisionShape>(new btEmptyShape());
    bool valid = indices->size() % 3 == 0;
    for (int32_t i : *indices) valid = valid && i >= 0 && size_t(i) < vertices->size();
    if (!valid) {
        Log::Error("mesh collider on '{}': {} indices do not make triangles of its {} vertices; it collides with nothing",
                   owner.gameObject().name, indices->size(), vertices->size());
        return std::shared_ptr<btCollisionShape>(new btEmptyShape());
    }
    auto mesh = std::shared_ptr<btTriangleMesh>(new btTriangleMesh());
    auto at = [&](size_t i) { return ToBt((*vertices)[size_t((*indices)[i])] * s.scale); };
    for (size_t i = 0; i < indices->size(); i += 3) mesh->addTriangle(at(i), at(i + 1), at(i + 2));
    // The shape only points at the mesh's triangles, so the mesh lives exactly as long as the shape.
    auto* shape = new btBvhTriangleMeshShape(mesh.get(), true);
    return std::shared_ptr<btCollisionShape>(shape, [mesh](btCollisionShape* p) { delete p; });
}

}  // namespace fw::physics
