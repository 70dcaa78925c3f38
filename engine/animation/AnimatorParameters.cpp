/*
 * Keeps one animator's live parameter values in a flat list copied from a controller, and tests
 * transition conditions against them. Reset fills the list; until it runs with a controller the
 * list is empty, so setters return false and no condition holds. Afterwards values change in place
 * and the entries stay put until the next Reset. Setters and typed getters need both hash and type
 * to match, while Holds and ConsumeTriggers look up by hash first. ConsumeTriggers belongs after a
 * transition is taken, because it clears the values Holds reads.
 */
#include "engine/animation/AnimatorParameters.h"

#include <fmt/format.h>

namespace engine {
namespace {

// Each phrase carries its article so that Problem can put it straight into a sentence.
const char* KindName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "a float";
        case AnimatorParameterType::Int:
            return "an integer";
        case AnimatorParameterType::Bool:
            return "a bool";
        case AnimatorParameterType::Trigger:
            return "a trigger";
    }
    return "?";
}

}  // namespace

void AnimatorParameters::Reset(const AnimatorController* controller) {
    // Clearing comes before the null check, so a null controller drops the previous controller's
    // parameters too.
    _values.clear();
    if (controller == nullptr) {
        return;
    }
    _values.reserve(controller->Parameters().size());
    for (const AnimatorParameter& parameter : controller->Parameters()) {
        Value value;
        value.hash = parameter.hash;
        value.type = parameter.type;
        value.floatValue = parameter.defaultFloat;
        value.intValue = parameter.defaultInt;
        value.boolValue = parameter.defaultBool;
        _values.push_back(value);
    }
}

AnimatorParameters AnimatorParameters::Defaults(const AnimatorController& controller) {
    AnimatorParameters defaults;
    defaults.Reset(&controller);
    return defaults;
}

// Linear scan in the controller's order. If two parameters share a hash, the first one wins and
// the second can't be reached.
int AnimatorParameters::Find(int hash) const {
    for (size_t i = 0; i < _values.size(); ++i) {
        if (_values[i].hash == hash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Returns a copy. On a missing hash or another type it is a default Value, which is how the
// getters come to give false or 0.
AnimatorParameters::Value AnimatorParameters::Read(int hash, AnimatorParameterType type) const {
    const int index = Find(hash);
    return index >= 0 && _values[static_cast<size_t>(index)].type == type ? _values[static_cast<size_t>(index)]
                                                                            : Value{};
}

// The pointer refers into _values, so use it at once: a Reset invalidates it.
AnimatorParameters::Value* AnimatorParameters::Writable(int hash, AnimatorParameterType type) {
    const int index = Find(hash);
    return index >= 0 && _values[static_cast<size_t>(index)].type == type ? &_values[static_cast<size_t>(index)]
                                                                            : nullptr;
}

// Meant for after a failed write, as it takes for granted that a found parameter has another type.
// Asking for a trigger on a bool gives "parameter 'Walk' is a bool, not a trigger"; with an empty
// name the hash number stands in.
std::string AnimatorParameters::Problem(int hash, AnimatorParameterType type, std::string_view name) const {
    const std::string label = name.empty() ? std::to_string(hash) : fmt::format("'{}'", name);
    const int index = Find(hash);
    if (index < 0) {
        return "no parameter " + label;
    }
    return fmt::format("parameter {} is {}, not {}", label, KindName(_values[static_cast<size_t>(index)].type),
                       KindName(type));
}

bool AnimatorParameters::SetBool(int hash, bool value) {
    Value* parameter = Writable(hash, AnimatorParameterType::Bool);
    if (parameter != nullptr) {
        parameter->boolValue = value;
    }
    return parameter != nullptr;
}

bool AnimatorParameters::SetInteger(int hash, int value) {
    Value* parameter = Writable(hash, AnimatorParameterType::Int);
    if (parameter != nullptr) {
        parameter->intValue = value;
    }
    return parameter != nullptr;
}

bool AnimatorParameters::SetFloat(int hash, float value) {
    Value* parameter = Writable(hash, AnimatorParameterType::Float);
    if (parameter != nullptr) {
        parameter->floatValue = value;
    }
    return parameter != nullptr;
}

// Triggers share boolValue with bools, and passing false withdraws a trigger that no transition
// has consumed yet.
bool AnimatorParameters::SetTrigger(int hash, bool set) {
    Value* parameter = Writable(hash, AnimatorParameterType::Trigger);
    if (parameter != nullptr) {
        parameter->boolValue = set;
    }
    return parameter != nullptr;
}

bool AnimatorParameters::Holds(const AnimatorCondition& condition) const {
    const int index = Find(condition.parameterHash);
    if (index < 0) {
        return false;
    }
    const Value& value = _values[static_cast<size_t>(index)];
    const bool isInteger = value.type == AnimatorParameterType::Int;
    switch (condition.mode) {
        case AnimatorConditionMode::If:
            return value.boolValue;
        case AnimatorConditionMode::IfNot:
            return !value.boolValue;
        case AnimatorConditionMode::Equals:
            // The threshold is stored as a float and the cast drops its fraction, so 2.9 compares
            // as 2.
            return value.intValue == static_cast<int>(condition.threshold);
        case AnimatorConditionMode::NotEqual:
            return value.intValue != static_cast<int>(condition.threshold);
        case AnimatorConditionMode::Greater:
            // An integer is converted to float here and the threshold keeps its fraction: 3 > 2.5
            // holds, 2 > 2.5 does not.
            return isInteger ? value.intValue > condition.threshold : value.floatValue > condition.threshold;
        case AnimatorConditionMode::Less:
            return isInteger ? value.intValue < condition.threshold : value.floatValue < condition.threshold;
    }
    return false;
}

// The condition's mode is not looked at, so a trigger tested with IfNot is cleared as well. Bools
// and numbers keep their values.
void AnimatorParameters::ConsumeTriggers(const AnimatorTransition& transition) {
    for (const AnimatorCondition& condition : transition.conditions) {
        const int index = Find(condition.parameterHash);
        if (index >= 0 && _values[static_cast<size_t>(index)].type == AnimatorParameterType::Trigger) {
            _values[static_cast<size_t>(index)].boolValue = false;
        }
    }
}

}  // namespace engine
