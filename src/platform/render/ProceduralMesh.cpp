#include "platform/render/ProceduralMesh.h"

#include <cmath>
#include <limits>
#include <vector>

#include "platform/math/Math.h"

namespace fw::ProceduralMesh {
namespace {

constexpr int SphereSegments = 12;
constexpr int SphereRings = 8;
constexpr int CapsuleSegments = 12;
constexpr int CapsuleCapRings = 3;
constexpr int CylinderSegments = 16;
constexpr int ConeSegments = 16;

// A point of a profile turned about y: distance from the axis and height.
struct ProfilePoint {
    float radius;
    float y;
};

class Builder {
public:
    explicit Builder(std::string name) { _mesh.name = std::move(name); }

    // One flat-shaded triangle; degenerate ones (the poles of a revolved profile) are left out.
    void Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
        const glm::vec3 n = glm::cross(b - a, c - a);
        const float length = glm::length(n);
        if (length < 1e-7f) return;
        const glm::vec3 normal = n / length;
        _mesh.vertices.push_back({a, normal});
        _mesh.vertices.push_back({b, normal});
        _mesh.vertices.push_back({c, normal});
    }

    // a, b, c, d in order around the quad, turning so that cross(b - a, c - a) points out.
    void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // A face centred at `center`, spanning ±u and ±v, facing cross(u, v).
    void Face(const glm::vec3& center, const glm::vec3& u, const glm::vec3& v) {
        Quad(center - u - v, center + u - v, center + u + v, center - u + v);
    }

    // Turns a profile (listed bottom to top) about y. Going up the profile and then round the axis
    // (from +x towards +z) gives quads whose cross product points away from the axis.
    void Revolve(const std::vector<ProfilePoint>& profile, int segments) {
        auto at = [&](size_t ring, int segment) {
            const float angle = 2.0f * Pi * float(segment % segments) / float(segments);
            const ProfilePoint& p = profile[ring];
            return glm::vec3(p.radius * std::cos(angle), p.y, p.radius * std::sin(angle));
        };
        for (size_t ring = 0; ring + 1 < profile.size(); ++ring)
            for (int segment = 0; segment < segments; ++segment)
                Quad(at(ring, segment), at(ring + 1, segment), at(ring + 1, segment + 1), at(ring, segment + 1));
    }

    Mesh Finish() {
        MeshBounds& b = _mesh.bounds;
        b.min = glm::vec3(std::numeric_limits<float>::max());
        b.max = glm::vec3(std::numeric_limits<float>::lowest());
        for (const MeshVertex& v : _mesh.vertices) {
            b.min = glm::min(b.min, v.position);
            b.max = glm::max(b.max, v.position);
        }
        return std::move(_mesh);
    }

private:
    Mesh _mesh;
};

// Half a circle of radius 0.5 from the bottom pole up to the equator (or on to the top pole), centred
// at height `centerY`; `from` and `to` are angles from the bottom pole in [0, pi].
void AppendArc(std::vector<ProfilePoint>& profile, float centerY, float from, float to, int steps) {
    for (int i = 0; i <= steps; ++i) {
        const float angle = from + (to - from) * float(i) / float(steps);
        profile.push_back({0.5f * std::sin(angle), centerY - 0.5f * std::cos(angle)});
    }
}

}  // namespace

Mesh Box() {
    Builder b("box");
    const glm::vec3 x(0.5f, 0.0f, 0.0f), y(0.0f, 0.5f, 0.0f), z(0.0f, 0.0f, 0.5f);
    b.Face(x, y, z);
    b.Face(-x, z, y);
    b.Face(y, z, x);
    b.Face(-y, x, z);
    b.Face(z, x, y);
    b.Face(-z, y, x);
    return b.Finish();
}

Mesh Sphere() {
    Builder b("sphere");
    std::vector<ProfilePoint> profile;
    AppendArc(profile, 0.0f, 0.0f, Pi, SphereRings);
    b.Revolve(profile, SphereSegments);
    return b.Finish();
}

Mesh Cylinder() {
    Builder b("cylinder");
    b.Revolve({{0.0f, -1.0f}, {0.5f, -1.0f}, {0.5f, 1.0f}, {0.0f, 1.0f}}, CylinderSegments);
    return b.Finish();
}

Mesh Capsule() {
    Builder b("capsule");
    std::vector<ProfilePoint> profile;
    AppendArc(profile, -0.5f, 0.0f, 0.5f * Pi, CapsuleCapRings);
    AppendArc(profile, 0.5f, 0.5f * Pi, Pi, CapsuleCapRings);
    b.Revolve(profile, CapsuleSegments);
    return b.Finish();
}

Mesh Cone() {
    Builder b("cone");
    b.Revolve({{0.0f, -0.5f}, {0.5f, -0.5f}, {0.0f, 0.5f}}, ConeSegments);
    return b.Finish();
}

Mesh Plane() {
    Builder b("plane");
    b.Face(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 5.0f), glm::vec3(5.0f, 0.0f, 0.0f));
    return b.Finish();
}

}  // namespace fw::ProceduralMesh
