/*
 * Fills one animator's parameter list from the controller's definitions, then finds parameters by
 * name and reads them as numbers; an index from Find holds until the next Reset or Clear.
 */
#include "platform/anim/AnimatorParameters.h"

namespace fw {

void AnimatorParameters::Reset(const std::vector<AnimatorParameter>& parameters) {
    _values.clear();
    for (const AnimatorParameter& p : parameters) {
        Value value;
        value.name = p.name;
        value.type = p.type;
        value.floatValue = p.defaultFloat;
        value.intValue = p.defaultInt;
        // A trigger starts unset even if its definition has defaultBool set, since only a Bool
        // takes that default.
        value.boolValue = p.type == AnimatorParameterType::Bool && p.defaultBool;
        _values.push_back(std::move(value));
    }
}

int32_t AnimatorParameters::Find(std::string_view name) const {
    // Of two parameters with the same name, the first is found.
    for (size_t i = 0; i < _values.size(); ++i)
        if (_values[i].name == name) return int32_t(i);
    return -1;
}

float AnimatorParameters::Number(int32_t index) const {
    const Value& value = _values[size_t(index)];
    switch (value.type) {
        case AnimatorParameterType::Float: return value.floatValue;
        case AnimatorParameterType::Int: return float(value.intValue);
        case AnimatorParameterType::Bool:
        case AnimatorParameterType::Trigger: return value.boolValue ? 1.0f : 0.0f;
    }
    return 0.0f;
}

}  // namespace fw
