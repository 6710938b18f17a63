#pragma once
// A character mover: an upright capsule that moves only when told to, colliding and sliding.
//
// Move(delta) walks the capsule by `delta` against every solid collider (triggers are ignored, and so
// are the colliders of its own object and children), in three passes: up by the step offset, across
// (sliding along walls; walkable slopes are climbed), then down again by the step offset plus the
// downward part of `delta`. A ledge lower than the step offset is thus climbed and a taller one is a
// wall. The capsule keeps `skinWidth` away from surfaces, and a surface within that distance counts as
// touched, so a character standing still on the ground stays grounded. Gravity is the caller's: add a
// downward part to `delta`. The transform is the truth: moving it directly (a tween) re-places the
// capsule, and Move starts from wherever it stands.
//
// It is also a collider (a capsule) for everything else: rays and casts hit it, rigid bodies bump into
// it, and it takes part in trigger overlaps as a moving collider. Its rotation and `isTrigger` are
// ignored: the capsule stays upright and solid.

#include <cstdint>

#include "platform/physics/Collider.h"

namespace fw {

enum class CollisionFlags : int32_t { None = 0, Sides = 1, Above = 2, Below = 4 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) { return CollisionFlags(int32_t(a) | int32_t(b)); }
constexpr bool HasAny(CollisionFlags value, CollisionFlags flags) { return (int32_t(value) & int32_t(flags)) != 0; }

class CharacterController final : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;       // tip to tip
    float stepOffset = 0.3f;   // tallest ledge climbed without a slope
    float slopeLimit = 45.0f;  // degrees; steeper surfaces are walls
    float skinWidth = 0.02f;

    // Moves by `delta` (world units) and returns what the capsule touched on the way. A disabled
    // controller (or one on an inactive object) stays where it is and returns None.
    CollisionFlags Move(const glm::vec3& delta);
    // The last Move ended touching walkable ground.
    bool isGrounded() const { return HasAny(_flags, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return _flags; }
    // Distance actually moved by the last Move, per second of that frame.
    glm::vec3 velocity() const { return _velocity; }

    WorldShape Shape() const override;

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        type.Field("center", &CharacterController::center)
            .Field("radius", &CharacterController::radius)
            .Field("height", &CharacterController::height)
            .Field("stepOffset", &CharacterController::stepOffset)
            .Field("slopeLimit", &CharacterController::slopeLimit)
            .Field("skinWidth", &CharacterController::skinWidth);
    }

private:
    CollisionFlags _flags = CollisionFlags::None;
    glm::vec3 _velocity{0.0f};
};

}  // namespace fw
