#pragma once
// The engine's math conventions on top of glm.
//
// World axes: x right, y up, z forward. Angles are degrees at every interface. Euler angles are applied
// z, then x, then y (so a rotation is yaw * pitch * roll). LookRotation turns +z to `forward`.
// "Normalised linear interpolation" of rotations is Nlerp: lerp of the quaternions the shortest way,
// then normalise.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace fw {

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;

// scalars
float Clamp01(float value);
float Lerp(float a, float b, float t);               // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float value);    // clamped; 0 when a == b
float MoveTowards(float current, float target, float maxDelta);
float DeltaAngle(float current, float target);       // shortest difference in (-180, 180]
float MoveTowardsAngle(float current, float target, float maxDelta);
float Repeat(float t, float length);
float PingPong(float t, float length);
// Critically damped spring towards `target`; `velocity` carries over between calls. A smoothTime below
// 0.0001 is raised to it; maxSpeed limits the change; deltaTime is the step in seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);

// vectors
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta);
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float maxSpeed, float deltaTime);
glm::vec3 ClampMagnitude(const glm::vec3& vector, float maxLength);
glm::vec2 ClampMagnitude(const glm::vec2& vector, float maxLength);
glm::vec3 SafeNormalize(const glm::vec3& vector);   // zero vector stays zero
glm::vec2 SafeNormalize(const glm::vec2& vector);
// Unsigned angle between two directions in degrees, [0, 180]; 0 if either is (nearly) zero.
float Angle(const glm::vec3& from, const glm::vec3& to);
float Angle(const glm::vec2& from, const glm::vec2& to);
// Angle from `from` to `to` about `axis`, negative when the turn is clockwise seen along the axis.
float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);
// 2D: positive counter-clockwise (x right, y up).
float SignedAngle(const glm::vec2& from, const glm::vec2& to);
glm::vec3 ProjectOnPlane(const glm::vec3& vector, const glm::vec3& planeNormal);

// rotations
glm::quat Euler(const glm::vec3& degrees);             // z, then x, then y
glm::quat Euler(float x, float y, float z);
glm::vec3 EulerAngles(const glm::quat& rotation);      // each in [0, 360)
glm::quat AngleAxis(float degrees, const glm::vec3& axis);
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0.0f, 1.0f, 0.0f});
glm::quat Nlerp(const glm::quat& a, const glm::quat& b, float t);   // t clamped to [0, 1]
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);   // t clamped to [0, 1]
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegreesDelta);
float Angle(const glm::quat& a, const glm::quat& b);   // degrees, [0, 180]
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);

}  // namespace fw
