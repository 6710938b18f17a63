#pragma once
// Clips: key-framed curves on the transforms below an animator, and events at clip times.
//
// A curve names its transform by path relative to the animator's object ("" is that object itself,
// "Body/ArmR" a grandchild) and one of nine local properties. In files the property is written as the
// designer sees it: "localPosition.x", "localEulerAngles.y", "localScale.z".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/TypeRegistry.h"

namespace fw {

enum class AnimatedProperty : int32_t {
    LocalPositionX = 0,
    LocalPositionY,
    LocalPositionZ,
    LocalEulerAnglesX,
    LocalEulerAnglesY,
    LocalEulerAnglesZ,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
};

// "localPosition.x", ...; the name of each property in files.
std::string_view PropertyName(AnimatedProperty property);
// 0, 1 or 2 for x, y, z.
inline int32_t PropertyAxis(AnimatedProperty property) { return static_cast<int32_t>(property) % 3; }
inline bool IsPosition(AnimatedProperty p) { return p <= AnimatedProperty::LocalPositionZ; }
inline bool IsEulerAngle(AnimatedProperty p) {
    return p >= AnimatedProperty::LocalEulerAnglesX && p <= AnimatedProperty::LocalEulerAnglesZ;
}

template <>
struct FieldTraits<AnimatedProperty> {
    static void Load(AnimatedProperty& value, const Json& json, FieldReader& reader);
    static Json Save(const AnimatedProperty& value, FieldWriter&) { return std::string(PropertyName(value)); }
    static bool Equal(AnimatedProperty a, AnimatedProperty b) { return a == b; }
};

enum class CurveInterpolation : int32_t {
    Linear = 0,
    // Through every key with flat ends; a key that is a peak or a trough stays flat so the curve
    // never overshoots the values the designer typed.
    Smooth = 1,
};
FW_ENUM(CurveInterpolation, Linear, Smooth)

struct Keyframe {
    float time = 0.0f;  // seconds from the start of the clip
    float value = 0.0f;

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        type.Field("time", &Keyframe::time).Field("value", &Keyframe::value);
    }
};

struct TransformCurve {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPositionX;
    CurveInterpolation interpolation = CurveInterpolation::Linear;
    std::vector<Keyframe> keys;  // in ascending time

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        type.Field("path", &TransformCurve::path)
            .Field("property", &TransformCurve::property)
            .Field("interpolation", &TransformCurve::interpolation)
            .Field("keys", &TransformCurve::keys);
    }

    // The value at `time` seconds; before the first key the first value, after the last the last.
    // Undefined for a curve without keys (the animator does not bind those).
    float Evaluate(float time) const;
    // False when a key comes before the one listed ahead of it.
    bool KeysAscend() const;
};

// Calls the handler named `function` on the components of the animator's object when the playhead
// passes `time`. A handler that wants the arguments asks the animator for Animator::firingEvent().
struct AnimationEvent {
    float time = 0.0f;  // seconds from the start of the clip
    std::string function;
    int32_t intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        type.Field("time", &AnimationEvent::time)
            .Field("function", &AnimationEvent::function)
            .Field("intParameter", &AnimationEvent::intParameter)
            .Field("floatParameter", &AnimationEvent::floatParameter)
            .Field("stringParameter", &AnimationEvent::stringParameter);
    }
};

struct AnimationClip {
    std::string name;
    // Seconds. A clip of no length is a pose: it is held, and its state's time runs as if it lasted 1 s.
    float length = 1.0f;
    std::vector<TransformCurve> curves;
    std::vector<AnimationEvent> events;  // in any order; they fire in time order

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        type.Field("name", &AnimationClip::name)
            .Field("length", &AnimationClip::length)
            .Field("curves", &AnimationClip::curves)
            .Field("events", &AnimationClip::events);
    }

    // The length that normalised time is measured in: `length`, or 1 s for a pose.
    float PlaybackLength() const { return length > 0.0f ? length : 1.0f; }
};

}  // namespace fw
