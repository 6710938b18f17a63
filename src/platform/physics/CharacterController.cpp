#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/time/Time.h"

namespace fw {
namespace {

constexpr int MaxSlides = 4;
constexpr float MinMove = 1e-5f;
constexpr int MaxDepenetrations = 4;

enum class Pass { Up, Across, Down };

// One capsule's walk through the three passes.
class Mover {
public:
    Mover(WorldShape capsule, const GameObject& self, float skin, float slopeLimit)
        : _capsule(capsule), _skin(skin), _minWalkableY(std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f)))) {
        _filter.ignoreHierarchy = &self;
        // The capsule runs into what its layer meets.
        _filter.layerMask = Layers::CollisionMask(self.layer);
    }

    glm::vec3 position() const { return _capsule.center; }
    CollisionFlags flags() const { return _flags; }

    // A tween or a spawn may have left the capsule inside something: push it out first, or every sweep
    // would stop at once.
    void Depenetrate() {
        for (int i = 0; i < MaxDepenetrations; ++i) {
            glm::vec3 push(0.0f);
            for (const Penetration& p : PhysicsWorld::Penetrations(_capsule, _filter))
                if (p.depth > 1e-4f) push += p.normal * p.depth;
            if (glm::dot(push, push) < 1e-10f) return;
            _capsule.center += push;
        }
    }

    // Moves by `motion`, sliding as the pass allows; returns the distance covered.
    float Slide(const glm::vec3& motion, Pass pass) {
        const glm::vec3 start = _capsule.center;
        const glm::vec3 heading = motion;
        glm::vec3 remaining = motion;
        glm::vec3 previousPlane(0.0f);
        for (int i = 0; i < MaxSlides; ++i) {
            const float length = glm::length(remaining);
            if (length < MinMove) break;
            const glm::vec3 direction = remaining / length;
            glm::vec3 normal;
            const float moved = Cast(direction, length, normal);
            _capsule.center += direction * moved;
            if (glm::dot(normal, normal) == 0.0f) break;  // nothing touched

            remaining = direction * (length - moved);
            const bool walkable = normal.y >= _minWalkableY;
            glm::vec3 plane = normal;
            if (pass == Pass::Up) {
                _flags = _flags | CollisionFlags::Above;
                break;
            }
            if (pass == Pass::Down) {
                if (walkable) {
                    _flags = _flags | CollisionFlags::Below;
                    break;  // standing: no sliding down a walkable slope
                }
                _flags = _flags | CollisionFlags::Sides;
            } else if (!walkable) {
                // A wall or a ledge taller than the step: slide along it without climbing it.
                _flags = _flags | CollisionFlags::Sides;
                const glm::vec3 flat(normal.x, 0.0f, normal.z);
                if (glm::dot(flat, flat) > 1e-8f) plane = glm::normalize(flat);
            }
            remaining -= plane * glm::dot(remaining, plane);
            // Into a crease between two surfaces: only along their common edge.
            if (glm::dot(previousPlane, previousPlane) > 0.0f) {
                const glm::vec3 crease = glm::cross(previousPlane, plane);
                const float size = glm::length(crease);
                remaining = size > 1e-4f ? crease / size * glm::dot(remaining, crease / size) : glm::vec3(0.0f);
            }
            previousPlane = plane;
            if (glm::dot(remaining, heading) <= 0.0f) break;  // never back against the move
        }
        return glm::length(_capsule.center - start);
    }

private:
    // Sweeps up to `distance` (plus the skin) and returns the distance free of it; `normal` is the surface
    // touched on the way or within the skin at the end, or zero.
    float Cast(const glm::vec3& direction, float distance, glm::vec3& normal) {
        normal = glm::vec3(0.0f);
        const auto hits = PhysicsWorld::Sweep(_capsule, _capsule.center + direction * (distance + 2.0f * _skin), _filter, true);
        if (hits.empty()) return distance;
        const QueryHit& hit = hits.front();
        const float moved = std::clamp(hit.distance - _skin, 0.0f, distance);
        if (hit.distance - moved <= 1.5f * _skin) normal = hit.normal;
        return moved;
    }

    WorldShape _capsule;
    QueryFilter _filter;
    float _skin;
    float _minWalkableY;
    CollisionFlags _flags = CollisionFlags::None;
};

}  // namespace

WorldShape CharacterController::Shape() const {
    const Transform& t = transform();
    const glm::vec3 scale = glm::abs(t.lossyScale());
    WorldShape s;
    s.kind = WorldShape::Kind::Capsule;
    s.axis = 1;
    s.center = t.position() + center * t.lossyScale();
    s.radius = std::abs(radius) * std::max(scale.x, scale.z);
    s.height = std::max(std::abs(height) * scale.y, 2.0f * s.radius);
    return s;
}

CollisionFlags CharacterController::Move(const glm::vec3& delta) {
    if (!isActiveAndEnabled()) return CollisionFlags::None;
    Transform& t = transform();
    const glm::vec3 start = t.position();
    const WorldShape capsule = Shape();
    const glm::vec3 offset = capsule.center - start;

    PhysicsWorld::SyncColliders();
    Mover mover(capsule, gameObject(), std::max(skinWidth, 1e-3f), slopeLimit);
    mover.Depenetrate();

    const glm::vec3 across(delta.x, 0.0f, delta.z);
    const float step = glm::length(across) > MinMove ? std::max(stepOffset, 0.0f) : 0.0f;
    const float up = std::max(delta.y, 0.0f);
    const float down = std::max(-delta.y, 0.0f);

    // 1. Up by the step offset first, then by the upward part of the move.
    const float lifted = mover.Slide({0.0f, step + up, 0.0f}, Pass::Up);
    const float stepLifted = std::min(lifted, step);
    // 2. Across, sliding.
    mover.Slide(across, Pass::Across);
    // 3. Down by what the step lifted, plus the downward part: back onto the ground, or onto the step.
    // Even without one, a short probe finds the ground the capsule stands on within its skin.
    mover.Slide({0.0f, -std::max(stepLifted + down, 2.0f * MinMove), 0.0f}, Pass::Down);

    t.SetPosition(mover.position() - offset);
    _flags = mover.flags();
    const float dt = Time::deltaTime();
    _velocity = dt > 0.0f ? (t.position() - start) / dt : glm::vec3(0.0f);
    return _flags;
}

}  // namespace fw

FW_REGISTER_COMPONENT(fw::CharacterController)
