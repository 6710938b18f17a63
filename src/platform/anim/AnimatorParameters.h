#pragma once
// Engine-internal: the current values of one animator's parameters, in the controller's order.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"

namespace fw {

class AnimatorParameters {
public:
    struct Value {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float floatValue = 0.0f;
        int32_t intValue = 0;
        bool boolValue = false;  // bools and triggers
        float velocity = 0.0f;   // of the damped SetFloat, in units per second
    };

    // Every parameter at its default, triggers unset.
    void Reset(const std::vector<AnimatorParameter>& parameters);
    void Clear() { _values.clear(); }

    // Index of the parameter of that name, or -1.
    int32_t Find(std::string_view name) const;
    Value& operator[](int32_t index) { return _values[size_t(index)]; }
    const Value& operator[](int32_t index) const { return _values[size_t(index)]; }
    // The value as a number, for conditions: an int as is, a bool or trigger as 0 or 1.
    float Number(int32_t index) const;

private:
    std::vector<Value> _values;
};

}  // namespace fw
