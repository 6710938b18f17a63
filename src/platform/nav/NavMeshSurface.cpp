/*
 * Gathers the colliders that count as fixed level geometry, bakes them into a navigation mesh and
 * installs it as the global current one. Start and later enables run the same path:
 * CollectGeometry fills the input, the builder bakes it and NavMesh::Load takes the result. The
 * generation noted after a load is how OnDisable tells whether the current mesh is still this
 * surface's own.
 */
#include "platform/nav/NavMeshSurface.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/log/Log.h"
#include "platform/nav/NavMesh.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"

FW_REGISTER_COMPONENT(fw::NavMeshSurface)

namespace fw {
namespace {

// A mask of 5 accepts layers 0 and 2 and rejects 1. The range test runs before the shift, which is
// undefined for a negative count.
bool InLayerMask(int32_t layer, int32_t mask) {
    return layer >= 0 && layer < Layers::Count && ((uint32_t(mask) >> layer) & 1u) != 0;
}

bool IsStaticGeometry(const Collider& collider, int32_t layerMask) {
    const GameObject& object = collider.gameObject();
    return collider.enabled() && !collider.isTrigger && object.activeInHierarchy() &&
           InLayerMask(object.layer, layerMask) && !object.GetComponentInParent<Rigidbody>(true);
}

}  // namespace

// lifecycle

void NavMeshSurface::Start() { BuildNavMesh(); }

void NavMeshSurface::OnEnable() {
    // Coming back after being switched off: the mesh went with it, so bake again. The first bake waits
    // for Start.
    if (IsStarted()) BuildNavMesh();
}

void NavMeshSurface::OnDisable() {
    // The current mesh is cleared only while the generation still matches; after a later load by
    // someone else it is not this surface's to remove.
    if (_bakedGeneration != 0 && NavMesh::Generation() == _bakedGeneration) NavMesh::Clear();
    _bakedGeneration = 0;
}

// operations

NavMeshSettings NavMeshSurface::settings() const {
    NavMeshSettings s;
    s.cellSize = cellSize;
    s.cellHeight = cellHeight;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.agentMaxClimb = agentMaxClimb;
    s.agentMaxSlope = agentMaxSlope;
    s.boundsMargin = boundsMargin;
    return s;
}

NavMeshInput NavMeshSurface::CollectGeometry() const {
    NavMeshInput input;
    const Scene* scene = gameObject().scene();
    if (!scene) return input;
    for (const Collider* collider : scene->FindObjectsOfType<Collider>(true)) {
        if (!IsStaticGeometry(*collider, layerMask)) continue;
        const glm::mat4 localToWorld = collider->transform().localToWorldMatrix();
        if (const auto* box = dynamic_cast<const BoxCollider*>(collider)) {
            input.AddBox(localToWorld, box->center, box->size);
        } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(collider)) {
            // Translating on the right of the matrix keeps center in local space: under a scale of
            // 2, a center of (1, 0, 0) shifts the mesh 2 world units.
            input.AddMesh(glm::translate(localToWorld, mesh->center), mesh->vertices, mesh->indices);
        }
        // Spheres and capsules are props, not level geometry; they are left out.
    }
    return input;
}

bool NavMeshSurface::BuildNavMesh() {
    NavMeshBakeResult result = NavMeshBuilder::Bake(CollectGeometry(), settings());
    // A failed bake returns before Load and keeps _bakedGeneration, so OnDisable can still clear
    // an earlier mesh of this surface.
    if (!result.succeeded()) {
        _polygonCount = 0;
        _lastError = result.error;
        Log::Error("NavMeshSurface on '{}': the nav mesh did not bake, {}", gameObject().name, result.error);
        return false;
    }
    if (!NavMesh::Load(std::move(result.navMesh))) {
        _polygonCount = 0;
        _lastError = "the baked mesh could not be loaded (query or crowd set-up failed)";
        Log::Error("NavMeshSurface on '{}': {}", gameObject().name, _lastError);
        return false;
    }
    _polygonCount = result.polygonCount;
    _lastError.clear();
    _bakedGeneration = NavMesh::Generation();
    return true;
}

}  // namespace fw
