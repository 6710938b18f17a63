// What each kind of tween reads at its start and writes at a point of its timeline.

#include <algorithm>
#include <cmath>

#include "platform/math/Math.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenState.h"

namespace fw {
namespace {

Transform* TargetOf(const TweenState& tween) {
    return static_cast<Transform*>(Object::Resolve(tween.target));
}

// The ends are written as given, not as a + (b - a) * 1, so a finished tween lands on its exact value.
glm::vec3 Blend(const glm::vec3& a, const glm::vec3& b, float eased) {
    return eased == 1.0f ? b : a + (b - a) * eased;
}
glm::quat Blend(const glm::quat& a, const glm::quat& b, float eased) {
    if (eased == 0.0f) return a;
    if (eased == 1.0f) return b;
    // Unclamped, so overshooting eases (back, elastic) turn past the ends as they move past them.
    return glm::normalize(glm::slerp(a, b, eased));
}

// `turn` applied `times` times. The angle is reduced in double, so an endless incremental rotation
// does not lose precision as its cycles add up.
glm::quat RepeatTurn(const glm::quat& turn, int64_t times) {
    const glm::quat unit = glm::normalize(turn.w < 0.0f ? -turn : turn);
    const float halfSine = glm::length(glm::vec3(unit.x, unit.y, unit.z));
    if (halfSine < 1e-7f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const double degrees = 2.0 * std::atan2(double(halfSine), double(unit.w)) * (180.0 / 3.14159265358979323846);
    const double total = std::fmod(degrees * double(times), 360.0);
    return AngleAxis(float(total), glm::vec3(unit.x, unit.y, unit.z) / halfSine);
}

glm::vec3 ReadPosition(const Transform& t, bool world) {
    return world ? t.position() : t.localPosition;
}
void WritePosition(Transform& t, bool world, const glm::vec3& value) {
    if (world)
        t.SetPosition(value);
    else
        t.localPosition = value;
}

void CapturePath(TweenState& tween, const Transform& t) {
    tween.pathPoints[0] = ReadPosition(t, tween.space == Space::World);
    tween.cumulative.resize(tween.pathPoints.size());
    tween.cumulative[0] = 0.0f;
    for (size_t i = 1; i < tween.pathPoints.size(); ++i)
        tween.cumulative[i] = tween.cumulative[i - 1] + glm::distance(tween.pathPoints[i - 1], tween.pathPoints[i]);
    tween.waypoint = -1;
    tween.waypointCycle = 0;
}

void ApplyPath(TweenState& tween, Transform& t, float eased, float repeats, bool backwards) {
    const std::vector<glm::vec3>& points = tween.pathPoints;
    const std::vector<float>& lengths = tween.cumulative;
    const int32_t last = int32_t(points.size()) - 1;
    // Distance along the path, not time per segment: that is what keeps the speed constant.
    const float distance = std::clamp(eased, 0.0f, 1.0f) * lengths.back();

    // The waypoint just reached: going forwards the last one at or behind us, backwards the first one
    // at or ahead of us (that is the one we are coming from).
    tween.reachedWaypoint =
        backwards ? int32_t(std::lower_bound(lengths.begin(), lengths.end(), distance) - lengths.begin())
                  : int32_t(std::upper_bound(lengths.begin(), lengths.end(), distance) - lengths.begin()) - 1;
    tween.reachedWaypoint = std::clamp(tween.reachedWaypoint, 0, last);

    glm::vec3 position = points[size_t(last)];
    if (eased < 1.0f && last > 0) {
        const int32_t segment = std::clamp(
            int32_t(std::upper_bound(lengths.begin(), lengths.end(), distance) - lengths.begin()) - 1, 0, last - 1);
        const float length = lengths[size_t(segment) + 1] - lengths[size_t(segment)];
        const float along = length > 0.0f ? (distance - lengths[size_t(segment)]) / length : 1.0f;
        position = Blend(points[size_t(segment)], points[size_t(segment) + 1], along);
    }
    WritePosition(t, tween.space == Space::World, position + (points.back() - points.front()) * repeats);
}

void ApplyShake(TweenState& tween, Transform& t, float eased) {
    const std::vector<glm::vec3>& keys = tween.shakeKeys;
    if (eased <= 0.0f || eased >= 1.0f || keys.size() < 2) {
        t.localRotation = tween.fromRotation;
        return;
    }
    const float spans = float(keys.size() - 1);
    const float at = eased * spans;
    const size_t key = std::min(size_t(at), keys.size() - 2);
    // Eased within each span, so the shake turns round smoothly at every key instead of bouncing.
    const float within = EaseCurve(Ease::EaseInOutSine, at - float(key));
    t.localRotation = glm::normalize(tween.fromRotation * Euler(Blend(keys[key], keys[key + 1], within)));
}

// A unit direction, uniformly spread over the sphere.
glm::vec3 RandomDirection() {
    const float z = Random::Range(-1.0f, 1.0f);
    const float angle = Random::Range(0.0f, 360.0f) * Deg2Rad;
    const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {ring * std::cos(angle), ring * std::sin(angle), z};
}

// `direction` turned by `degrees` about a perpendicular axis picked by `around` (degrees).
glm::vec3 Tilt(const glm::vec3& direction, float degrees, float around) {
    const glm::vec3 helper = std::abs(direction.y) < 0.9f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 u = glm::normalize(glm::cross(direction, helper));
    const glm::vec3 v = glm::cross(direction, u);
    const float a = around * Deg2Rad;
    return glm::normalize(AngleAxis(degrees, std::cos(a) * u + std::sin(a) * v) * direction);
}

}  // namespace

bool CaptureStart(TweenState& tween) {
    if (tween.kind == TweenKind::Call) return true;
    if (tween.kind == TweenKind::Value) {
        if (tween.get) tween.from = tween.get();
        return true;
    }
    Transform* t = TargetOf(tween);
    if (!t) return false;
    switch (tween.kind) {
        case TweenKind::Position:
            tween.from = t->position();
            break;
        case TweenKind::LocalPosition:
            tween.from = t->localPosition;
            break;
        case TweenKind::Rotation:
        case TweenKind::LocalRotation: {
            const bool world = tween.kind == TweenKind::Rotation;
            tween.fromRotation = world ? t->rotation() : t->localRotation;
            if (tween.lookAt) {
                const glm::vec3 toPoint = tween.to - t->position();
                tween.toRotation = glm::length(toPoint) > 1e-6f ? LookRotation(toPoint) : tween.fromRotation;
            }
            // q and -q are one rotation; the one on the start's side makes the turn the short way.
            if (glm::dot(tween.fromRotation, tween.toRotation) < 0.0f) tween.toRotation = -tween.toRotation;
            break;
        }
        case TweenKind::LocalAxisRotation:
        case TweenKind::Shake:
            tween.fromRotation = t->localRotation;
            break;
        case TweenKind::LocalScale:
            tween.from = t->localScale;
            break;
        case TweenKind::Path:
            CapturePath(tween, *t);
            break;
        case TweenKind::Value:
        case TweenKind::Call:
            break;
    }
    return true;
}

bool ApplyProgress(TweenState& tween, int64_t cycle, float progress) {
    const bool backwards = tween.loopType == LoopType::Yoyo && cycle % 2 == 1;
    const float eased = EaseCurve(tween.ease, backwards ? 1.0f - progress : progress);
    // Incremental cycles each start where the last ended.
    const int64_t repeats = tween.loopType == LoopType::Incremental ? cycle : 0;
    const glm::vec3 change = (tween.to - tween.from) * float(repeats);

    if (tween.kind == TweenKind::Call) return true;
    if (tween.kind == TweenKind::Value) {
        if (tween.set) tween.set(Blend(tween.from, tween.to, eased) + change);
        return true;
    }
    Transform* t = TargetOf(tween);
    if (!t) return false;
    switch (tween.kind) {
        case TweenKind::Position:
        case TweenKind::LocalPosition: {
            const bool world = tween.kind == TweenKind::Position;
            glm::vec3 value = Blend(tween.from, tween.to, eased) + change;
            if (tween.axis >= 0) {
                // Only this axis is ours: the others are read back so that anything else moving them keeps its work.
                const int32_t axis = tween.axis;
                const float single = value[axis];
                value = ReadPosition(*t, world);
                value[axis] = single;
            }
            WritePosition(*t, world, value);
            break;
        }
        case TweenKind::Rotation:
        case TweenKind::LocalRotation: {
            glm::quat value = Blend(tween.fromRotation, tween.toRotation, eased);
            if (repeats > 0)
                value =
                    glm::normalize(RepeatTurn(tween.toRotation * glm::inverse(tween.fromRotation), repeats) * value);
            if (tween.kind == TweenKind::Rotation)
                t->SetRotation(value);
            else
                t->localRotation = value;
            break;
        }
        case TweenKind::LocalAxisRotation: {
            // Restart continues from where the last cycle ended too: an endless spin never jumps back.
            const int64_t turns = tween.loopType == LoopType::Yoyo ? 0 : cycle;
            const double done = std::fmod(double(tween.degrees) * double(turns), 360.0);
            const float angle = float(done) + tween.degrees * eased;
            t->localRotation = glm::normalize(tween.fromRotation * AngleAxis(angle, tween.rotationAxis));
            break;
        }
        case TweenKind::LocalScale:
            t->localScale = Blend(tween.from, tween.to, eased) + change;
            break;
        case TweenKind::Shake:
            ApplyShake(tween, *t, eased);
            break;
        case TweenKind::Path:
            ApplyPath(tween, *t, eased, float(repeats), backwards);
            break;
        case TweenKind::Value:
        case TweenKind::Call:
            break;
    }
    return true;
}

void BuildShake(TweenState& tween, glm::vec3 strength, int32_t vibrato, float randomness, bool fadeOut) {
    const double seconds = double(tween.durationMicros) / double(Time::MicrosPerSecond);
    const int32_t spans = std::max(2, int32_t(std::lround(double(std::max(vibrato, 0)) * seconds)));
    const float spread = std::clamp(randomness, 0.0f, 180.0f);
    tween.shakeKeys.assign(size_t(spans) + 1, glm::vec3(0.0f));

    glm::vec3 direction{0.0f};
    for (int32_t key = 1; key < spans; ++key) {
        // Each shake swings back the other way, turned aside by up to `spread` degrees.
        if (key == 1) {
            direction = RandomDirection();
        } else {
            const float tilt = Random::Range(-spread, spread);
            const float around = Random::Range(0.0f, 360.0f);
            direction = Tilt(-direction, tilt, around);
        }
        // Scaled so the most-moved shaking axis reaches its full strength: a one-axis shake swings fully.
        float largest = 0.0f;
        for (int32_t axis = 0; axis < 3; ++axis)
            if (strength[axis] != 0.0f) largest = std::max(largest, std::abs(direction[axis]));
        const float fade = fadeOut ? 1.0f - float(key) / float(spans) : 1.0f;
        if (largest > 1e-6f) tween.shakeKeys[size_t(key)] = strength * direction * (fade / largest);
    }
}

}  // namespace fw
