#include "platform/math/Math.h"

#include <algorithm>
#include <cmath>

namespace fw {
namespace {

// Below this squared length a direction is treated as absent (about 3e-8 in length): any angle taken
// from it would be noise.
constexpr float DirectionEpsilonSquared = 1e-15f;
// Below this length SafeNormalize returns zero rather than amplifying rounding error into a unit vector.
constexpr float NormalizeEpsilon = 1e-5f;
constexpr float SmallestSmoothTime = 0.0001f;

const glm::quat Identity{1.0f, 0.0f, 0.0f, 0.0f};

// Wraps degrees into [0, 360). The float addition can round -tiny + 360 up to exactly 360, hence the
// second test.
float WrapDegrees360(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    const float result = float(wrapped);
    return result >= 360.0f ? 0.0f : result;
}

// The cubic approximation of exp(-x) from Game Programming Gems 4 ("Critically Damped Ease-In/Ease-Out
// Smoothing"); accurate for the small x of one frame and never negative.
float DampingFactor(float omega, float deltaTime) {
    const float x = omega * deltaTime;
    return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

}  // namespace

// scalars

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    const float difference = target - current;
    if (std::fabs(difference) <= maxDelta) return target;
    return current + (difference >= 0.0f ? maxDelta : -maxDelta);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Repeat(float t, float length) {
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    const float wrapped = Repeat(t, length * 2.0f);
    return length - std::fabs(wrapped - length);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    smoothTime = std::max(SmallestSmoothTime, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float damping = DampingFactor(omega, deltaTime);

    // The spring only ever sees a target at most maxSpeed * smoothTime away, which caps the speed it
    // builds up without changing where it ends.
    const float originalTarget = target;
    const float maxChange = std::max(0.0f, maxSpeed * smoothTime);
    const float change = std::clamp(current - target, -maxChange, maxChange);
    target = current - change;

    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * damping;
    float output = target + (change + temp) * damping;

    // A large step can carry the approximation past the target; land on it and stop there instead.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = 0.0f;
    }
    return output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, maxSpeed, deltaTime);
}

// vectors

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta) {
    const glm::vec3 toTarget = target - current;
    const float distanceSquared = glm::dot(toTarget, toTarget);
    if (distanceSquared == 0.0f || (maxDistanceDelta >= 0.0f && distanceSquared <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + toTarget / std::sqrt(distanceSquared) * maxDistanceDelta;
}

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float maxSpeed, float deltaTime) {
    smoothTime = std::max(SmallestSmoothTime, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float damping = DampingFactor(omega, deltaTime);

    // Same spring as the scalar one, with the distance limited as a length so the direction is kept.
    const glm::vec3 originalTarget = target;
    const float maxChange = std::max(0.0f, maxSpeed * smoothTime);
    const glm::vec3 change = ClampMagnitude(current - target, maxChange);
    const glm::vec3 clampedTarget = current - change;

    const glm::vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * damping;
    glm::vec3 output = clampedTarget + (change + temp) * damping;

    if (glm::dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        velocity = glm::vec3(0.0f);
    }
    return output;
}

// A negative limit is read as zero: a length cannot be negative, and flipping the vector would surprise.
glm::vec3 ClampMagnitude(const glm::vec3& vector, float maxLength) {
    maxLength = std::max(0.0f, maxLength);
    const float lengthSquared = glm::dot(vector, vector);
    if (lengthSquared <= maxLength * maxLength) return vector;
    return vector * (maxLength / std::sqrt(lengthSquared));
}

glm::vec2 ClampMagnitude(const glm::vec2& vector, float maxLength) {
    maxLength = std::max(0.0f, maxLength);
    const float lengthSquared = glm::dot(vector, vector);
    if (lengthSquared <= maxLength * maxLength) return vector;
    return vector * (maxLength / std::sqrt(lengthSquared));
}

glm::vec3 SafeNormalize(const glm::vec3& vector) {
    const float length = glm::length(vector);
    return length > NormalizeEpsilon ? vector / length : glm::vec3(0.0f);
}

glm::vec2 SafeNormalize(const glm::vec2& vector) {
    const float length = glm::length(vector);
    return length > NormalizeEpsilon ? vector / length : glm::vec2(0.0f);
}

// atan2 of (|cross|, dot) rather than acos of the cosine: acos loses most of its precision near 0 and
// 180 degrees, exactly where "are we facing it yet" checks live.
float Angle(const glm::vec3& from, const glm::vec3& to) {
    if (glm::dot(from, from) * glm::dot(to, to) < DirectionEpsilonSquared) return 0.0f;
    return std::atan2(glm::length(glm::cross(from, to)), glm::dot(from, to)) * Rad2Deg;
}

float Angle(const glm::vec2& from, const glm::vec2& to) {
    if (glm::dot(from, from) * glm::dot(to, to) < DirectionEpsilonSquared) return 0.0f;
    return std::atan2(std::fabs(from.x * to.y - from.y * to.x), glm::dot(from, to)) * Rad2Deg;
}

// With y up and z forward (left-handed), turning +z to +x about +y gives +90: the turn is clockwise
// seen from above, i.e. counter-clockwise seen looking along +y.
float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    const float unsignedAngle = Angle(from, to);
    return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -unsignedAngle : unsignedAngle;
}

float SignedAngle(const glm::vec2& from, const glm::vec2& to) {
    const float unsignedAngle = Angle(from, to);
    return from.x * to.y - from.y * to.x < 0.0f ? -unsignedAngle : unsignedAngle;
}

glm::vec3 ProjectOnPlane(const glm::vec3& vector, const glm::vec3& planeNormal) {
    const float normalLengthSquared = glm::dot(planeNormal, planeNormal);
    if (normalLengthSquared < DirectionEpsilonSquared) return vector;
    return vector - planeNormal * (glm::dot(vector, planeNormal) / normalLengthSquared);
}

// rotations

glm::quat Euler(const glm::vec3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

glm::quat Euler(float x, float y, float z) {
    const glm::quat yaw = glm::angleAxis(y * Deg2Rad, glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::quat pitch = glm::angleAxis(x * Deg2Rad, glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::quat roll = glm::angleAxis(z * Deg2Rad, glm::vec3(0.0f, 0.0f, 1.0f));
    return yaw * pitch * roll;
}

glm::vec3 EulerAngles(const glm::quat& rotation) {
    // Matrix entries of R = Ry * Rx * Rz, worked out in double so that a round trip through Euler
    // comes back to the same degrees:
    //   m12 = -sin x,  (m02, m22) = cos x * (sin y, cos y),  (m10, m11) = cos x * (sin z, cos z).
    const glm::dquat q = glm::normalize(glm::dquat(rotation.w, rotation.x, rotation.y, rotation.z));
    const double m02 = 2.0 * (q.x * q.z + q.w * q.y);
    const double m22 = 1.0 - 2.0 * (q.x * q.x + q.y * q.y);
    const double m12 = 2.0 * (q.y * q.z - q.w * q.x);
    const double m10 = 2.0 * (q.x * q.y + q.w * q.z);
    const double m11 = 1.0 - 2.0 * (q.x * q.x + q.z * q.z);
    const double cosX = std::hypot(m02, m22);
    const double x = std::atan2(-m12, cosX);
    double y = 0.0;
    double z = 0.0;
    if (cosX > 1e-7) {
        y = std::atan2(m02, m22);
        z = std::atan2(m10, m11);
    } else {
        // Looking straight up or down, yaw and roll turn about the same axis; give it all to yaw.
        const double m00 = 1.0 - 2.0 * (q.y * q.y + q.z * q.z);
        const double m20 = 2.0 * (q.x * q.z - q.w * q.y);
        y = std::atan2(-m20, m00);
    }
    constexpr double ToDegrees = 180.0 / 3.14159265358979323846;
    return {WrapDegrees360(x * ToDegrees), WrapDegrees360(y * ToDegrees), WrapDegrees360(z * ToDegrees)};
}

// A zero axis gives no rotation rather than NaN.
glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    const glm::vec3 unitAxis = SafeNormalize(axis);
    if (unitAxis == glm::vec3(0.0f)) return Identity;
    return glm::angleAxis(degrees * Deg2Rad, unitAxis);
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const glm::vec3 f = SafeNormalize(forward);
    if (f == glm::vec3(0.0f)) return Identity;
    const glm::vec3 right = SafeNormalize(glm::cross(up, f));
    // An up hint along forward (or none) says nothing about roll: take the shortest turn from +z.
    if (right == glm::vec3(0.0f)) return FromToRotation(glm::vec3(0.0f, 0.0f, 1.0f), f);
    const glm::vec3 trueUp = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

glm::quat Nlerp(const glm::quat& a, const glm::quat& b, float t) {
    t = Clamp01(t);
    // q and -q are the same rotation; flipping b onto a's hemisphere makes the blend take the short way.
    const glm::quat closest = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(a * (1.0f - t) + closest * t);
}

// glm::slerp already takes the short way.
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Within reach, return the target itself: a slerp all the way is only close to it.
    if (angle <= maxDegreesDelta) return to;
    return glm::normalize(glm::slerp(from, to, maxDegreesDelta / angle));
}

// From the difference rotation, by atan2 for the same precision reason as the vector Angle.
float Angle(const glm::quat& a, const glm::quat& b) {
    const glm::quat difference = glm::conjugate(glm::normalize(a)) * glm::normalize(b);
    const float sinHalf = glm::length(glm::vec3(difference.x, difference.y, difference.z));
    return 2.0f * std::atan2(sinHalf, std::fabs(difference.w)) * Rad2Deg;
}

glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 a = SafeNormalize(from);
    const glm::vec3 b = SafeNormalize(to);
    if (a == glm::vec3(0.0f) || b == glm::vec3(0.0f)) return Identity;
    const float cosine = glm::dot(a, b);
    if (cosine < -0.999999f) {
        // Opposite directions: any perpendicular axis works. Prefer the one that keeps world up where
        // it is (a half turn about y for a horizontal direction), falling back to x for a vertical one.
        glm::vec3 axis = SafeNormalize(glm::vec3(0.0f, 1.0f, 0.0f) - a * a.y);
        if (axis == glm::vec3(0.0f)) axis = SafeNormalize(glm::vec3(1.0f, 0.0f, 0.0f) - a * a.x);
        return glm::quat(0.0f, axis.x, axis.y, axis.z);
    }
    // The half-way quaternion (1 + cos, a x b), normalised, is the shortest turn from a to b.
    const glm::vec3 axis = glm::cross(a, b);
    return glm::normalize(glm::quat(1.0f + cosine, axis.x, axis.y, axis.z));
}

}  // namespace fw
