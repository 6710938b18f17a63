/*
 * Evaluates key-framed curves and reads property names from JSON. Evaluate finds the two keys
 * around a time and joins them by a straight line or by a cubic whose end slopes come from
 * SmoothSlope. It relies on ascending keys without checking them; KeysAscend is the test for that.
 */
#include "platform/anim/AnimationClip.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace fw {
namespace {

// Indexed by the value of AnimatedProperty for both loading and naming, so the order must match
// the enum.
constexpr std::array<std::string_view, 9> PropertyNames = {
    "localPosition.x",    "localPosition.y",    "localPosition.z",
    "localEulerAngles.x", "localEulerAngles.y", "localEulerAngles.z",
    "localScale.x",       "localScale.y",       "localScale.z",
};

// The slope of a smooth curve at key `i`: the slope between its neighbours (flat at either end and at
// a peak or trough), limited to three times the gentler of its two sides, which keeps every segment
// monotone between its keys.
float SmoothSlope(const std::vector<Keyframe>& keys, size_t i) {
    if (i == 0 || i + 1 >= keys.size()) return 0.0f;
    const Keyframe& before = keys[i - 1];
    const Keyframe& at = keys[i];
    const Keyframe& after = keys[i + 1];
    // The floor on the time difference avoids a division by zero when two keys share a time.
    const float left = (at.value - before.value) / std::max(at.time - before.time, 1e-6f);
    const float right = (after.value - at.value) / std::max(after.time - at.time, 1e-6f);
    if (left * right <= 0.0f) return 0.0f;
    const float slope = (after.value - before.value) / std::max(after.time - before.time, 1e-6f);
    // Keys (0, 0), (1, 1), (2, 10) give sides of 1 and 9 and a middle slope of 5, which the limit
    // cuts to 3.
    const float limit = 3.0f * std::min(std::fabs(left), std::fabs(right));
    return std::clamp(slope, -limit, limit);
}

}  // namespace

std::string_view PropertyName(AnimatedProperty property) { return PropertyNames[static_cast<size_t>(property)]; }

void FieldTraits<AnimatedProperty>::Load(AnimatedProperty& value, const Json& json, FieldReader& reader) {
    if (json.is_string()) {
        const std::string name = json.get<std::string>();
        for (size_t i = 0; i < PropertyNames.size(); ++i)
            if (PropertyNames[i] == name) {
                value = static_cast<AnimatedProperty>(i);
                return;
            }
    }
    // Reached for an unknown name as well as for a value that is no string; the property keeps
    // what it had.
    reader.Report(fmt::format("expected one of {}, got {}", fmt::join(PropertyNames, ", "), DescribeJson(json)));
}

float TransformCurve::Evaluate(float time) const {
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The time now lies strictly between the first and last key, so the search finds a key with
    // one before it.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& key) { return t < key.time; });
    const size_t i = size_t(next - keys.begin()) - 1;
    const Keyframe& a = keys[i];
    const Keyframe& b = keys[i + 1];
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    const float s = (time - a.time) / span;
    if (interpolation == CurveInterpolation::Linear) return a.value + (b.value - a.value) * s;

    // Cubic Hermite segment.
    const float s2 = s * s;
    const float s3 = s2 * s;
    // The slopes are per second, so their two weights are also multiplied by the span.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * span * SmoothSlope(keys, i) + h01 * b.value + h11 * span * SmoothSlope(keys, i + 1);
}

// Equal times pass: 0, 1, 1 ascends, 0, 2, 1 does not.
bool TransformCurve::KeysAscend() const {
    return std::is_sorted(keys.begin(), keys.end(),
                          [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

}  // namespace fw
