/*
 * Ties a collider's lifetime to the physics world and answers geometric questions about its shape.
 * Both bounds and ClosestPoint ask the derived class for a fresh world shape and branch on its
 * kind, so neither keeps a result that could go stale. Mesh shapes must pass HasTriangles before
 * their vertices are read, because the vertex lookup itself does no range check.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <limits>

#include "platform/object/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace fw {
namespace {

// Counts up from 1 and never hands a number out again, even after its collider is destroyed.
uint64_t NextCreationIndex() {
    static uint64_t next = 0;
    return ++next;
}

// Picks the local unit axis and rotates it, so the result has length 1 as long as the rotation is
// normalized.
glm::vec3 AxisOf(const WorldShape& s) {
    glm::vec3 axis(0.0f);
    axis[std::clamp(s.axis, 0, 2)] = 1.0f;
    return s.rotation * axis;
}

// Half the length of a capsule's core segment.
float HalfSegment(const WorldShape& s) { return std::max(s.height * 0.5f - s.radius, 0.0f); }

// Scale comes before rotation because it applies along the mesh's local axes; the centre is
// already in world space.
glm::vec3 MeshVertex(const WorldShape& s, int32_t index) {
    return s.center + s.rotation * ((*s.vertices)[size_t(index)] * s.scale);
}

// One index out of range rejects the whole mesh. The scan covers the full index list at each call.
bool HasTriangles(const WorldShape& s) {
    if (!s.vertices || !s.indices || s.indices->size() < 3) return false;
    return std::all_of(s.indices->begin(), s.indices->end(),
                       [&](int32_t i) { return i >= 0 && size_t(i) < s.vertices->size(); });
}

// Nearest point of triangle abc to p, by the Voronoi regions of its corners and edges.
glm::vec3 ClosestOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const glm::vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    // The point lies behind corner a along both edges, so no edge or face point is nearer.
    if (d1 <= 0.0f && d2 <= 0.0f) return a;
    const glm::vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return b;
    // With a (0,0,0), b (2,0,0), c (0,2,0) and p (1,-1,0), d1 is 2, d3 is -2 and vc is -8, so the
    // next line returns the edge's midpoint (1,0,0).
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
    const glm::vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && d4 - d3 >= 0.0f && d5 - d6 >= 0.0f) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float denominator = va + vb + vc;
    if (denominator <= 0.0f) return a;  // a degenerate triangle
    return a + ab * (vb / denominator) + ac * (vc / denominator);
}

// Pulls a point outside the radius back onto the round surface. A point exactly on the core takes
// the early return, which avoids dividing by zero.
glm::vec3 OutToRadius(const glm::vec3& point, const glm::vec3& core, float radius) {
    const glm::vec3 d = point - core;
    const float length = glm::length(d);
    return length <= radius ? point : core + d * (radius / length);
}

}  // namespace

Collider::Collider() : _creationIndex(NextCreationIndex()) {}

// The derived part is already destroyed here, so Shape can no longer be called on this collider.
Collider::~Collider() {
    if (_entry) PhysicsWorld::RemoveSilently(*this);
}

void Collider::OnEnable() { PhysicsWorld::Add(*this); }
void Collider::OnDisable() { PhysicsWorld::Remove(*this); }

Rigidbody* Collider::attachedRigidbody() const {
    // The physics looks it up for every collider at every step and trigger: it keeps the answer.
    Rigidbody* body = nullptr;
    // A known answer is returned even when it is null; only an unknown one costs the walk up the
    // parents.
    if (PhysicsWorld::KnownBody(*this, body)) return body;
    return GetComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
    const WorldShape s = Shape();
    switch (s.kind) {
        case WorldShape::Kind::Box: {
            const glm::mat3 r = glm::mat3_cast(s.rotation);
            // Absolute columns add up each axis's reach whatever its sign: half extents (2, 1, 1)
            // turned 90 degrees about z give (1, 2, 1).
            const glm::mat3 a(glm::abs(r[0]), glm::abs(r[1]), glm::abs(r[2]));
            return {s.center, a * s.halfExtents};
        }
        case WorldShape::Kind::Sphere: return {s.center, glm::vec3(s.radius)};
        case WorldShape::Kind::Capsule:
            // An upright capsule of height 2 and radius 0.5 has a half segment of 0.5, giving
            // extents (0.5, 1, 0.5).
            return {s.center, glm::abs(AxisOf(s)) * HalfSegment(s) + glm::vec3(s.radius)};
        case WorldShape::Kind::Mesh: {
            if (!HasTriangles(s)) return {s.center, glm::vec3(0.0f)};
            // Inverted limits let the first vertex set both corners. Vertices that no index uses
            // don't widen the box.
            glm::vec3 min(std::numeric_limits<float>::max()), max(std::numeric_limits<float>::lowest());
            for (int32_t i : *s.indices) {
                const glm::vec3 v = MeshVertex(s, i);
                min = glm::min(min, v);
                max = glm::max(max, v);
            }
            return Bounds::FromMinMax(min, max);
        }
    }
    return {s.center, glm::vec3(0.0f)};
}

glm::vec3 Collider::ClosestPoint(const glm::vec3& point) const {
    const WorldShape s = Shape();
    switch (s.kind) {
        case WorldShape::Kind::Box: {
            // In the box's own frame the nearest point is a clamp per axis, which leaves an inside
            // point unchanged.
            const glm::vec3 local = glm::inverse(s.rotation) * (point - s.center);
            return s.center + s.rotation * glm::clamp(local, -s.halfExtents, s.halfExtents);
        }
        case WorldShape::Kind::Sphere: return OutToRadius(point, s.center, s.radius);
        case WorldShape::Kind::Capsule: {
            const glm::vec3 axis = AxisOf(s);
            const float half = HalfSegment(s);
            // Projects the point onto the core segment and stops at its ends, where the round caps
            // take over.
            const glm::vec3 core = s.center + axis * std::clamp(glm::dot(point - s.center, axis), -half, half);
            return OutToRadius(point, core, s.radius);
        }
        case WorldShape::Kind::Mesh: {
            // A triangle mesh has no inside: the nearest point of its surface.
            if (!HasTriangles(s)) return s.center;
            glm::vec3 best = s.center;
            float bestDistance = std::numeric_limits<float>::max();
            const auto& indices = *s.indices;
            // An incomplete triangle at the end is skipped: five indices give one triangle.
            for (size_t i = 0; i + 2 < indices.size(); i += 3) {
                const glm::vec3 q = ClosestOnTriangle(point, MeshVertex(s, indices[i]), MeshVertex(s, indices[i + 1]),
                                                      MeshVertex(s, indices[i + 2]));
                // Squared distances order the same way as distances, so no square root is needed.
                // On a tie the earlier triangle wins.
                const float d = glm::dot(q - point, q - point);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = q;
                }
            }
            return best;
        }
    }
    return s.center;
}

}  // namespace fw
