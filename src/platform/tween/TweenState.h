#pragma once
// Engine-internal: one tween's record, and what each kind of tween reads and writes.
//
// Records live in a pool of stable addresses (Tween.cpp) and are reused; a handle names a record by its
// index and generation. TweenValues.cpp knows how every kind reads its start value and applies a point of
// its timeline; Tween.cpp knows time, loops, ownership and callbacks.

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace fw {

enum class TweenKind : uint8_t {
    Position,       // world position; `axis` >= 0 tweens that axis only
    LocalPosition,  // likewise, local
    Rotation,       // world rotation (also look-at)
    LocalRotation,
    LocalAxisRotation,
    LocalScale,
    Shake,  // local rotation
    Path,
    Value,  // through `get` / `set`; without a getter the start value is fixed at creation
    Call,   // a delayed call: nothing to apply, OnComplete is the call
};

struct TweenState {
    // identity
    uint32_t generation = 1;  // moves on when the record is released; never 0
    bool alive = false;
    TweenKind kind = TweenKind::Call;
    ObjectId owner;   // none: unowned, lives until done
    ObjectId target;  // the Transform of transform tweens

    // time, in microseconds
    int64_t durationMicros = 0;  // one cycle
    int64_t delayMicros = 0;     // still to wait
    int64_t elapsedMicros = 0;   // since the delay ended
    int64_t createdFrame = 0;    // Time::frameCount() at creation; that frame's time is not the tween's
    int32_t loops = 1;           // negative: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::EaseOutQuad;
    bool unscaled = false;
    bool paused = false;
    bool started = false;   // the start value has been read
    bool advanced = false;  // has had an advance (a delay can no longer be set)

    // values; the vector kinds use the first one, two or three components
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    int32_t axis = -1;
    glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat toRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 rotationAxis{0.0f, 1.0f, 0.0f};
    float degrees = 0.0f;
    bool lookAt = false;  // Rotation: `to` is the world point to face; the rotation is worked out at start
    Space space = Space::World;
    std::function<glm::vec3()> get;
    std::function<void(glm::vec3)> set;

    // paths: [0] is the start position, then the given points; `cumulative[i]` is the length up to point i
    std::vector<glm::vec3> pathPoints;
    std::vector<float> cumulative;
    int32_t waypoint = -1;         // last reported; -1 before the first report
    int64_t waypointCycle = 0;     // the cycle `waypoint` was reported in
    int32_t reachedWaypoint = -1;  // the waypoint of the point applied last

    // shakes: Euler offsets in degrees, one per key, zero at both ends
    std::vector<glm::vec3> shakeKeys;

    // callbacks
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::function<void(int32_t)> onWaypointChange;
};

// Reads the start value from the target. False when the target is gone.
bool CaptureStart(TweenState& tween);
// Applies the point `progress` (0..1, before easing) of cycle `cycle`, counting from 0. False when the
// target is gone.
bool ApplyProgress(TweenState& tween, int64_t cycle, float progress);
// Draws the shake keys from fw::Random.
void BuildShake(TweenState& tween, glm::vec3 strength, int32_t vibrato, float randomness, bool fadeOut);

}  // namespace fw
