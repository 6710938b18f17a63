/*
 * Turns the path into a triangle strip and gives it to the renderer and the collider. Awake, the
 * setters and LateUpdate all end in CreateRoadMesh(), which picks the cut distances, works out a
 * left and a right edge point at each, then fills the space between neighbouring cuts with two
 * triangles. LateUpdate compares the path's revision with the one last built from, so an unchanged
 * path costs no rebuild.
 */
#include "platform/paths/RoadMeshCreator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/math/Math.h"
#include "platform/paths/PathCreator.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshRenderer.h"

namespace fw {
namespace {

constexpr glm::vec4 Asphalt{0.36f, 0.37f, 0.40f, 1.0f};
// Cuts closer together than this are one.
constexpr float SameDistance = 1e-4f;

// `added` is only ever set to true here, so a caller that reuses the flag has to clear it first.
template <class T> T& Require(GameObject& object, bool& added) {
    if (T* found = object.GetComponent<T>()) return *found;
    added = true;
    return object.AddComponent<T>();
}

// Where the strip is cut: at every vertex of the path and at every stripe boundary.
std::vector<float> Cuts(const VertexPath& path, float tiling) {
    std::vector<float> cuts = path.Distances();
    const float length = path.Length();
    // Stripe k ends at length * k / tiling: a path of length 10 with tiling 2.5 is cut at 4 and 8,
    // and its own end closes the last, half stripe.
    if (tiling > 0.0f && tiling <= float(RoadMeshCreator::MaxStripes))
        for (int32_t k = 1; float(k) < tiling; ++k) cuts.push_back(length * float(k) / tiling);
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end(), [](float a, float b) { return b - a <= SameDistance; }),
               cuts.end());
    return cuts;
}

}  // namespace

void RoadMeshCreator::SetRoadWidth(float value) {
    _roadWidth = value;
    CreateRoadMesh();
}

void RoadMeshCreator::SetFlattenSurface(bool value) {
    _flattenSurface = value;
    CreateRoadMesh();
}

void RoadMeshCreator::SetTextureTiling(float value) {
    _textureTiling = value;
    CreateRoadMesh();
}

void RoadMeshCreator::Awake() {
    bool added = false;
    Require<PathCreator>(gameObject(), added);
    // Cleared so that a PathCreator added just above does not make an existing renderer lose its
    // own colour and shadow setting.
    added = false;
    MeshRenderer& renderer = Require<MeshRenderer>(gameObject(), added);
    if (added) {
        renderer.color = Asphalt;
        renderer.castShadow = false;
    }
    Require<MeshCollider>(gameObject(), added);
    CreateRoadMesh();
}

void RoadMeshCreator::LateUpdate() {
    if (Path().Revision() != _builtRevision) CreateRoadMesh();
}

PathCreator& RoadMeshCreator::Path() {
    bool added = false;
    return Require<PathCreator>(gameObject(), added);
}

void RoadMeshCreator::CreateRoadMesh() {
    const PathCreator& creator = Path();
    const VertexPath& path = creator.path();
    // Noted before the mesh is built, so that LateUpdate does not build the same path again.
    // Revision() is at least 1 once asked, so the initial -1 counts as out of date.
    _builtRevision = creator.Revision();

    std::vector<glm::vec3> edges;  // left and right edge of each cut
    std::vector<glm::vec3> ups;
    std::vector<float> along;
    if (path.NumPoints() >= 2) {
        const std::vector<float> cuts = Cuts(path, _textureTiling);
        glm::vec3 right(1.0f, 0.0f, 0.0f);
        for (const float d : cuts) {
            const glm::vec3 point = path.LocalPointAtDistance(d);
            const glm::vec3 forward = path.LocalDirectionAtDistance(d);
            const glm::vec3 up = _flattenSurface ? glm::vec3(0.0f, 1.0f, 0.0f) : path.LocalNormalAtDistance(d);
            // A path heading straight up has no level right: the last one holds.
            if (const glm::vec3 r = SafeNormalize(glm::cross(up, forward)); r != glm::vec3(0.0f)) right = r;
            const glm::vec3 half = right * (0.5f * _roadWidth);
            edges.push_back(point - half);
            edges.push_back(point + half);
            // Worked out again from forward and right rather than taken from `up`: on a flattened
            // slope the strip is level across, yet its surface normal still leans with the climb.
            ups.push_back(SafeNormalize(glm::cross(forward, right)));
            along.push_back(d);
        }
    }

    Mesh& mesh = *_mesh;
    mesh.name = gameObject().name;
    mesh.vertices.clear();
    std::vector<int32_t> indices;
    const float length = path.Length();
    for (size_t i = 0; i + 1 < along.size(); ++i) {
        // Cut i owns edges 2i (left) and 2i + 1 (right), so v / 2 below leads from an edge back to
        // its cut.
        const size_t l0 = 2 * i, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
        // The middle of a piece lies clear of the stripe boundaries, where rounding could pick
        // either side. With length 10 and tiling 2.5 the middles 2, 6 and 9 give stripes 0, 1 and
        // 2: light, dark, light.
        const float middle = 0.5f * (along[i] + along[i + 1]);
        const int64_t stripe = length > 0.0f ? int64_t(std::floor(middle / length * _textureTiling)) : 0;
        const float shade = stripe % 2 == 0 ? 1.0f : StripeShade;
        const glm::vec4 color(shade, shade, shade, 1.0f);
        // Wound so that the face points up the road's normal (Mesh.h).
        for (const size_t v : {l0, l1, r0, r0, l1, r1}) {
            // The drawn mesh repeats its vertices for each triangle, so a stripe's colour ends
            // sharply at the cut. The collider needs no colour and shares the edge points through
            // `indices`.
            mesh.vertices.push_back({edges[v], ups[v / 2], color});
            indices.push_back(int32_t(v));
        }
    }
    mesh.bounds = MeshBounds{};
    if (!edges.empty()) {
        mesh.bounds = MeshBounds{edges[0], edges[0]};
        for (const glm::vec3& e : edges) {
            mesh.bounds.min = glm::min(mesh.bounds.min, e);
            mesh.bounds.max = glm::max(mesh.bounds.max, e);
        }
    }

    if (auto* renderer = GetComponent<MeshRenderer>()) renderer->SetMesh(_mesh);
    if (auto* collider = GetComponent<MeshCollider>()) {
        // The edges are moved out last, after the vertices and bounds have been read from them. A
        // path of fewer than two points leaves both lists empty, which clears the old collision
        // shape.
        collider->vertices = std::move(edges);
        collider->indices = std::move(indices);
    }
}

}  // namespace fw

FW_REGISTER_COMPONENT(fw::RoadMeshCreator)
