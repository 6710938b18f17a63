#pragma once
// Bakes the scene's navigation mesh when the scene starts, and makes it the current one.
//
// The static geometry is every enabled, non-trigger collider on an active object whose layer is in
// layerMask and that has no Rigidbody on itself or an ancestor (what moves is not floor). Boxes and
// meshes are baked; spheres and capsules are left out. Disabling the surface takes its mesh away.

#include <cstdint>
#include <string>

#include "platform/nav/NavMeshBuilder.h"
#include "platform/object/Component.h"
#include "platform/object/Layers.h"
#include "platform/object/TypeRegistry.h"

namespace fw {

class NavMeshSurface final : public Behaviour {
public:
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    float boundsMargin = 1.0f;
    int32_t layerMask = Layers::AllMask;

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        type.Field("cellSize", &NavMeshSurface::cellSize)
            .Field("cellHeight", &NavMeshSurface::cellHeight)
            .Field("agentRadius", &NavMeshSurface::agentRadius)
            .Field("agentHeight", &NavMeshSurface::agentHeight)
            .Field("agentMaxClimb", &NavMeshSurface::agentMaxClimb)
            .Field("agentMaxSlope", &NavMeshSurface::agentMaxSlope)
            .Field("boundsMargin", &NavMeshSurface::boundsMargin)
            .Field("layerMask", &NavMeshSurface::layerMask);
    }

    // lifecycle
    // Start, not Awake: by then the whole scene is up, whether it came from a file or was built in code.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // operations
    // Collects the geometry and bakes now; on success the mesh replaces the current one. A failure is
    // logged with the step that failed and leaves the current mesh as it was.
    bool BuildNavMesh();
    NavMeshSettings settings() const;
    // The scene's static geometry as this surface sees it.
    NavMeshInput CollectGeometry() const;
    // Of the last bake: polygons on success, else 0 and the reason.
    int32_t polygonCount() const { return _polygonCount; }
    const std::string& lastError() const { return _lastError; }

private:
    uint32_t _bakedGeneration = 0;  // NavMesh::Generation() right after this surface's mesh was loaded
    int32_t _polygonCount = 0;
    std::string _lastError;
};

}  // namespace fw
