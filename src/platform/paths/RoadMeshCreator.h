#pragma once
// A flat road along the PathCreator of its object: a strip `roadWidth` wide (edge to edge), centred
// on the path, drawn by the object's MeshRenderer and solid to rays and bodies through its
// MeshCollider. The three are added with it when the object lacks them (a renderer added here is
// asphalt grey and casts no blob).
//
// flattenSurface keeps the strip level across (world up of the path's space) however the path's
// normals turn; without it the strip lies square to the path's normals. textureTiling is how many
// times the road's pattern repeats along the whole path: the strip is cut at each repeat and the
// repeats are shaded light and dark in turn, as a striped texture would show.
//
// The mesh is rebuilt at once when a setting changes through its setter, at Awake, and at the end
// of a frame in which the path changed; CreateRoadMesh() rebuilds it on demand.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"
#include "platform/render/Mesh.h"

namespace fw {

class PathCreator;

class RoadMeshCreator : public Behaviour {
public:
    // The darker of the two shades of the stripes, as a factor on the renderer's colour.
    static constexpr float StripeShade = 0.82f;
    // The strip is cut at most this many times for its stripes; beyond it the stripes are dropped.
    static constexpr int32_t MaxStripes = 20'000;

    float RoadWidth() const { return _roadWidth; }
    void SetRoadWidth(float value);
    bool FlattenSurface() const { return _flattenSurface; }
    void SetFlattenSurface(bool value);
    float TextureTiling() const { return _textureTiling; }
    void SetTextureTiling(float value);

    void Awake() override;
    void LateUpdate() override;

    void CreateRoadMesh();
    // The mesh last built (empty before the first build), in the object's local space.
    const Mesh& mesh() const { return *_mesh; }

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        type.Field("roadWidth", &RoadMeshCreator::_roadWidth)
            .Field("flattenSurface", &RoadMeshCreator::_flattenSurface)
            .Field("textureTiling", &RoadMeshCreator::_textureTiling);
    }

private:
    PathCreator& Path();

    float _roadWidth = 1.0f;
    bool _flattenSurface = false;
    float _textureTiling = 1.0f;

    std::shared_ptr<Mesh> _mesh = std::make_shared<Mesh>();
    int64_t _builtRevision = -1;
};

}  // namespace fw
