/*
 * Builds animator controllers, either call by call through the Add methods or from a JSON
 * description, and checks that their transitions make sense. FromJson creates an empty controller
 * and lets a ControllerReader fill it through the same Add methods that code uses. The reader
 * tests names before it passes them on, so that bad content ends as an entry in the shared
 * ContentErrors and not in an assert. Order matters throughout: parameters come before layers and
 * a layer's states before its transitions, because a transition is resolved at once against the
 * states and parameters that exist by then. States and parameters are referred to by index or
 * hash, and the lists only grow, so an index stays valid once handed out.
 */
#include "engine/animation/AnimatorController.h"

#include <cassert>
#include <type_traits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/animation/JsonValue.h"
#include "engine/content/JsonFile.h"

namespace engine {
namespace {

// Keeps the name beside its hash: lookups go by the hash, and the name is there for messages. One
// float threshold serves every mode, integer comparisons included.
AnimatorCondition MakeCondition(std::string_view parameter, AnimatorConditionMode mode, float threshold) {
    AnimatorCondition condition;
    condition.parameter = std::string(parameter);
    condition.parameterHash = AnimatorController::StringToHash(parameter);
    condition.mode = mode;
    condition.threshold = threshold;
    return condition;
}

// The single table of which test suits which kind of parameter, shared by the JSON reader and
// Validate. A trigger can be tested for being set but not for being unset, and a float has no
// equality test. An integer takes every mode except the two boolean ones.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Bool:
            return mode == AnimatorConditionMode::If || mode == AnimatorConditionMode::IfNot;
        case AnimatorParameterType::Trigger:
            return mode == AnimatorConditionMode::If;
        case AnimatorParameterType::Int:
            return mode != AnimatorConditionMode::If && mode != AnimatorConditionMode::IfNot;
        case AnimatorParameterType::Float:
            return mode == AnimatorConditionMode::Greater || mode == AnimatorConditionMode::Less;
    }
    // The switch has no default, so this is reached only if `type` holds none of the four values
    // above.
    return false;
}

struct NamedMode {
    std::string_view name;
    AnimatorConditionMode mode;
};

// The spellings accepted for a condition's "mode". They are compared exactly, so "ifNot" is found
// and "IfNot" is not. The names must stay unique, because the lookup runs through the whole table
// and keeps the last match.
constexpr NamedMode CONDITION_MODES[] = {
    {"if", AnimatorConditionMode::If},           {"ifNot", AnimatorConditionMode::IfNot},
    {"equals", AnimatorConditionMode::Equals},   {"notEqual", AnimatorConditionMode::NotEqual},
    {"greater", AnimatorConditionMode::Greater}, {"less", AnimatorConditionMode::Less},
};

struct NamedType {
    std::string_view name;
    AnimatorParameterType type;
};

// The spellings accepted for a parameter's "type", matched in the same exact way. The message in
// ReadParameter lists them by hand, so a new entry needs adding there and in the switch that
// follows it.
constexpr NamedType PARAMETER_TYPES[] = {
    {"float", AnimatorParameterType::Float},
    {"int", AnimatorParameterType::Int},
    {"bool", AnimatorParameterType::Bool},
    {"trigger", AnimatorParameterType::Trigger},
};

// Reads a description into a controller; every problem is reported and the rest still read.
class ControllerReader {
public:
    ControllerReader(AnimatorController& controller, std::string_view source,
                     const AnimationClip::Resolver& resolveClip, ContentErrors& errors)
        : _controller(controller), _source(source), _resolveClip(resolveClip), _errors(errors) {}

    // `where` is a path that grows as the reader descends. The mode of a condition may be reported
    // at: layers[0] "Base".states[2] "Run".transitions[1].conditions[0].mode.
    void Error(std::string_view where, std::string_view what) {
        _errors.Add(ContentSite{_source, {}, where}, std::string(what));
    }

    // An optional key of `object`; a value of the wrong kind is reported and `fallback` used.
    template <typename T>
    T Value(const nlohmann::json& object, const char* key, T fallback, std::string_view where) {
        // The lambda sends the helper's reports through Error, so they carry the same source as
        // all the others.
        return OptionalJsonValue(object, key, fallback, where,
                                 [this](std::string_view at, std::string_view what) { Error(at, what); });
    }

    void ReadParameters(const nlohmann::json& parameters);
    void ReadLayer(const nlohmann::json& layer, size_t index);

private:
    void ReadParameter(const nlohmann::json& parameter, const std::string& where);
    void ReadStates(const nlohmann::json& states, int layer, const std::string& where);
    void ReadTransitions(const nlohmann::json& transitions, int layer, const std::string& from,
                         const std::string& where);
    void ReadTransition(const nlohmann::json& transition, int layer, const std::string& from,
                        const std::string& where);
    void ReadConditions(const nlohmann::json& conditions, AnimatorTransition& transition, const std::string& where);

    // The controller, resolver and error list are references and the source is a view, so the
    // reader must not outlive what FromJson was given; it lives on that function's stack.
    AnimatorController& _controller;
    std::string_view _source;
    const AnimationClip::Resolver& _resolveClip;
    ContentErrors& _errors;
};

void ControllerReader::ReadParameters(const nlohmann::json& parameters) {
    if (!parameters.is_array()) {
        Error("parameters", "must be an array");
        return;
    }
    for (size_t i = 0; i < parameters.size(); ++i) {
        ReadParameter(parameters[i], fmt::format("parameters[{}]", i));
    }
}

void ControllerReader::ReadParameter(const nlohmann::json& parameter, const std::string& where) {
    // The order of the tests matters: operator[] on a const json requires the key to be present,
    // so `contains` has to come first. The same pattern guards layers, states, transitions and
    // conditions below.
    if (!parameter.is_object() || !parameter.contains("name") || !parameter["name"].is_string()) {
        Error(where, "a parameter needs a \"name\" string");
        return;
    }
    const std::string name = parameter["name"].get<std::string>();
    // In effect the type is required: the fallback matches no entry of the table, so a missing
    // type ends in the error below.
    const std::string typeName = Value(parameter, "type", std::string(), where);
    const NamedType* type = nullptr;
    for (const NamedType& candidate : PARAMETER_TYPES) {
        type = candidate.name == typeName ? &candidate : type;
    }
    if (type == nullptr) {
        Error(where + " \"" + name + "\"", "\"type\" must be \"float\", \"int\", \"bool\" or \"trigger\"");
        return;
    }
    // Compared by hash, just as AddParameter's assert does, so a duplicate is reported here before
    // that assert could fire. The first parameter of the name stays as it was read.
    if (_controller.FindParameter(AnimatorController::StringToHash(name)) >= 0) {
        Error(where + " \"" + name + "\"", "a parameter of this name exists already");
        return;
    }
    const auto defaultValue = parameter.find("default");
    const bool hasDefault = defaultValue != parameter.end();
    // Tests the default's kind before the type is looked at, so a string, array, object or null is
    // refused for a trigger too, although a trigger takes no default.
    if (hasDefault && !(defaultValue->is_number() || defaultValue->is_boolean())) {
        Error(where + " \"" + name + "\".default", "must be a number or a boolean");
        return;
    }
    switch (type->type) {
        case AnimatorParameterType::Float:
            _controller.AddFloat(name, hasDefault ? Value(parameter, "default", 0.0f, where + " \"" + name + "\"") : 0.0f);
            break;
        case AnimatorParameterType::Int:
            _controller.AddInteger(name, hasDefault ? Value(parameter, "default", 0, where + " \"" + name + "\"") : 0);
            break;
        case AnimatorParameterType::Bool:
            // get<bool> throws on anything but a JSON boolean, so the kind is tested first.
            _controller.AddBool(name, hasDefault && defaultValue->is_boolean() && defaultValue->get<bool>());
            break;
        case AnimatorParameterType::Trigger:
            _controller.AddTrigger(name);
            break;
    }
}

void ControllerReader::ReadLayer(const nlohmann::json& layer, size_t index) {
    std::string where = fmt::format("layers[{}]", index);
    if (!layer.is_object() || !layer.contains("name") || !layer["name"].is_string()) {
        Error(where, "a layer needs a \"name\" string");
        return;
    }
    where += " \"" + layer["name"].get<std::string>() + "\"";
    // The layer is added before its states are looked at, and stays without any if they turn out
    // unusable. FromJson looks for such empty layers at the end. `layerIndex` is what the calls
    // below use to address it.
    const int layerIndex = _controller.AddLayer(layer["name"].get<std::string>(), Value(layer, "weight", 1.0f, where));
    const auto states = layer.find("states");
    if (states == layer.end() || !states->is_array() || states->empty()) {
        Error(where + ".states", "a layer needs an array of at least one state");
        return;
    }
    ReadStates(*states, layerIndex, where);
    // Read after the states, since it has to name one of them. If the key is absent or wrong, the
    // layer keeps the default state that a new AnimatorLayer starts with.
    if (auto defaultState = layer.find("defaultState"); defaultState != layer.end()) {
        if (!defaultState->is_string() || _controller.FindState(layerIndex, defaultState->get<std::string>()) < 0) {
            Error(where + ".defaultState", "must name one of the layer's states");
        } else {
            _controller.SetDefaultState(layerIndex, defaultState->get<std::string>());
        }
    }
    if (auto anyState = layer.find("anyState"); anyState != layer.end()) {
        // An empty `from` tells ReadTransition to add the transitions to the layer itself and not
        // to one of its states.
        ReadTransitions(*anyState, layerIndex, "", where + ".anyState");
    }
}

void ControllerReader::ReadStates(const nlohmann::json& states, int layer, const std::string& where) {
    // States first, so that transitions may lead to states listed after them.
    for (size_t i = 0; i < states.size(); ++i) {
        const nlohmann::json& state = states[i];
        const std::string stateWhere = fmt::format("{}.states[{}]", where, i);
        if (!state.is_object() || !state.contains("name") || !state["name"].is_string()) {
            Error(stateWhere, "a state needs a \"name\" string");
            continue;
        }
        const std::string name = state["name"].get<std::string>();
        // Must come before AddState, which asserts that names are unique within a layer. The same
        // name in another layer is fine.
        if (_controller.FindState(layer, name) >= 0) {
            Error(stateWhere + " \"" + name + "\"", "a state of this name exists already in the layer");
            continue;
        }
        // A clip is optional, and a state whose clip is missing or unknown is still added with a
        // null one. That way transitions leading to the state still resolve and don't cause
        // further errors. With an empty resolver, each named clip counts as not found.
        std::shared_ptr<const AnimationClip> clip;
        if (auto clipName = state.find("clip"); clipName != state.end()) {
            if (!clipName->is_string()) {
                Error(stateWhere + " \"" + name + "\".clip", "must be the name of a clip");
            } else if (clip = _resolveClip ? _resolveClip(clipName->get<std::string>()) : nullptr; clip == nullptr) {
                Error(stateWhere + " \"" + name + "\".clip", fmt::format("no clip \"{}\"", clipName->get<std::string>()));
            }
        }
        _controller.AddState(layer, name, std::move(clip), Value(state, "speed", 1.0f, stateWhere));
    }
    // The second pass runs once all of the layer's states exist. With a single pass, a transition
    // from the first state to the third would be reported as naming no state.
    for (size_t i = 0; i < states.size(); ++i) {
        const nlohmann::json& state = states[i];
        // A state without a name was reported above and has no transitions to read.
        const auto name = state.is_object() ? state.find("name") : state.end();
        const auto transitions = state.is_object() ? state.find("transitions") : state.end();
        if (name != state.end() && name->is_string() && transitions != state.end()) {
            ReadTransitions(*transitions, layer, name->get<std::string>(),
                            fmt::format("{}.states[{}] \"{}\".transitions", where, i, name->get<std::string>()));
        }
    }
}

void ControllerReader::ReadTransitions(const nlohmann::json& transitions, int layer, const std::string& from,
                                       const std::string& where) {
    if (!transitions.is_array()) {
        Error(where, "must be an array");
        return;
    }
    for (size_t i = 0; i < transitions.size(); ++i) {
        ReadTransition(transitions[i], layer, from, fmt::format("{}[{}]", where, i));
    }
}

void ControllerReader::ReadTransition(const nlohmann::json& transition, int layer, const std::string& from,
                                      const std::string& where) {
    // A missing "to", one of the wrong kind and an unknown name share one report. Past this point
    // the destination exists, which AddTransition and AddAnyStateTransition assert.
    if (!transition.is_object() || !transition.contains("to") || !transition["to"].is_string() ||
        _controller.FindState(layer, transition["to"].get<std::string>()) < 0) {
        Error(where + ".to", "must name a state of the layer");
        return;
    }
    // Seconds of blending; 0.1 when not given. Zero is allowed and negative values drop the whole
    // transition.
    const float duration = Value(transition, "duration", 0.1f, where);
    if (duration < 0.0f) {
        Error(where + ".duration", "must be >= 0 seconds");
        return;
    }
    const std::string to = transition["to"].get<std::string>();
    // `added` refers to the element inside the controller's list. It stays usable here because no
    // other transition is added before the function returns.
    AnimatorTransition& added = from.empty() ? _controller.AddAnyStateTransition(layer, to, duration)
                                             : _controller.AddTransition(layer, from, to, duration);
    if (auto exitTime = transition.find("exitTime"); exitTime != transition.end()) {
        float normalisedTime = 0.0f;
        std::string error;
        // There is no upper limit: normalised time grows past 1 as a looping clip repeats, so 1.5,
        // halfway through the second pass, is accepted. A bad exit time is reported and the
        // transition goes on without one.
        if (!JsonFile::ToFloat(*exitTime, normalisedTime, error) || normalisedTime < 0.0f) {
            Error(where + ".exitTime", "must be a normalised time >= 0");
        } else {
            added.WithExitTime(normalisedTime);
        }
    }
    added.canTransitionToSelf = Value(transition, "canTransitionToSelf", true, where);
    if (auto conditions = transition.find("conditions"); conditions != transition.end()) {
        ReadConditions(*conditions, added, where + ".conditions");
    }
    // Tested last, on what was actually taken over. A transition whose only condition was rejected
    // and that has no exit time is therefore reported twice: once for the condition and once here.
    if (added.conditions.empty() && !added.hasExitTime) {
        Error(where, "a transition needs conditions or an exit time");
    }
}

void ControllerReader::ReadConditions(const nlohmann::json& conditions, AnimatorTransition& transition,
                                      const std::string& where) {
    if (!conditions.is_array()) {
        Error(where, "must be an array");
        return;
    }
    for (size_t i = 0; i < conditions.size(); ++i) {
        const nlohmann::json& condition = conditions[i];
        const std::string conditionWhere = fmt::format("{}[{}]", where, i);
        if (!condition.is_object() || !condition.contains("parameter") || !condition["parameter"].is_string()) {
            Error(conditionWhere, "a condition needs a \"parameter\" string");
            continue;
        }
        const std::string parameter = condition["parameter"].get<std::string>();
        // The parameter is looked up before the mode is judged, because its type decides which
        // modes fit and whether a value is needed.
        const int index = _controller.FindParameter(AnimatorController::StringToHash(parameter));
        if (index < 0) {
            Error(conditionWhere + ".parameter", fmt::format("no parameter \"{}\"", parameter));
            continue;
        }
        // The default "if" suits bools and triggers. A float or integer condition that leaves out
        // its mode gets "if" as well, fails ModeFits and is reported.
        const std::string modeName = Value(condition, "mode", std::string("if"), conditionWhere);
        const NamedMode* mode = nullptr;
        for (const NamedMode& candidate : CONDITION_MODES) {
            mode = candidate.name == modeName ? &candidate : mode;
        }
        const AnimatorParameterType type = _controller.Parameters()[static_cast<size_t>(index)].type;
        if (mode == nullptr || !ModeFits(mode->mode, type)) {
            Error(conditionWhere + ".mode", fmt::format("\"{}\" does not apply to parameter \"{}\"", modeName, parameter));
            continue;
        }
        const auto value = condition.find("value");
        // Bools and triggers need no value and keep the threshold 0; a "value" given for one is
        // not read. For a float "Speed" with mode "greater" and value 0.5, ToFloat puts 0.5 into
        // `threshold` and the condition becomes Greater with 0.5.
        const bool needsValue = type == AnimatorParameterType::Int || type == AnimatorParameterType::Float;
        float threshold = 0.0f;
        std::string error;
        if (needsValue && (value == condition.end() || !JsonFile::ToFloat(*value, threshold, error))) {
            // `error` is still empty when the key is missing, which gives the general message;
            // otherwise ToFloat's own text is passed on if it left one.
            Error(conditionWhere + ".value", error.empty() ? "must be a number" : error);
            continue;
        }
        transition.When(MakeCondition(parameter, mode->mode, threshold));
    }
}

}  // namespace

// These factories know no controller, so they can't tell whether the parameter exists or suits the
// mode; Validate tests that once the condition is part of a controller.
AnimatorCondition AnimatorCondition::If(std::string_view parameter) {
    return MakeCondition(parameter, AnimatorConditionMode::If, 0.0f);
}

AnimatorCondition AnimatorCondition::IfNot(std::string_view parameter) {
    return MakeCondition(parameter, AnimatorConditionMode::IfNot, 0.0f);
}

// The value is stored as a float, which holds every integer exactly up to 16,777,216 in magnitude.
AnimatorCondition AnimatorCondition::Equals(std::string_view parameter, int value) {
    return MakeCondition(parameter, AnimatorConditionMode::Equals, static_cast<float>(value));
}

AnimatorCondition AnimatorCondition::NotEqual(std::string_view parameter, int value) {
    return MakeCondition(parameter, AnimatorConditionMode::NotEqual, static_cast<float>(value));
}

// Greater and Less also serve integer parameters, so such a condition may carry a fractional
// threshold.
AnimatorCondition AnimatorCondition::Greater(std::string_view parameter, float value) {
    return MakeCondition(parameter, AnimatorConditionMode::Greater, value);
}

AnimatorCondition AnimatorCondition::Less(std::string_view parameter, float value) {
    return MakeCondition(parameter, AnimatorConditionMode::Less, value);
}

// Appends, so calling it twice leaves two conditions. Returning the transition lets calls be
// chained, as in AddTransition(...).When(...).WithExitTime(0.9f).
AnimatorTransition& AnimatorTransition::When(AnimatorCondition condition) {
    conditions.push_back(std::move(condition));
    return *this;
}

// The separate flag is needed because 0 is a valid exit time and so can't stand for "none". A
// second call replaces the first time.
AnimatorTransition& AnimatorTransition::WithExitTime(float normalizedTime) {
    hasExitTime = true;
    exitTime = normalizedTime;
    return *this;
}

AnimatorController::AnimatorController(std::string name) : _name(std::move(name)) {}

// Shared by the typed Add methods, which then fill in the default that belongs to their type
// through the returned index. Uniqueness is judged by hash, since FindParameter could never reach
// a second parameter with the same one.
int AnimatorController::AddParameter(std::string_view name, AnimatorParameterType type) {
    const int hash = StringToHash(name);
    assert(FindParameter(hash) < 0 && "Parameter names are unique within a controller");
    AnimatorParameter parameter;
    parameter.name = std::string(name);
    parameter.hash = hash;
    parameter.type = type;
    _parameters.push_back(std::move(parameter));
    return static_cast<int>(_parameters.size()) - 1;
}

int AnimatorController::AddBool(std::string_view name, bool defaultValue) {
    const int index = AddParameter(name, AnimatorParameterType::Bool);
    _parameters[static_cast<size_t>(index)].defaultBool = defaultValue;
    return index;
}

int AnimatorController::AddInteger(std::string_view name, int defaultValue) {
    const int index = AddParameter(name, AnimatorParameterType::Int);
    _parameters[static_cast<size_t>(index)].defaultInt = defaultValue;
    return index;
}

int AnimatorController::AddFloat(std::string_view name, float defaultValue) {
    const int index = AddParameter(name, AnimatorParameterType::Float);
    _parameters[static_cast<size_t>(index)].defaultFloat = defaultValue;
    return index;
}

int AnimatorController::AddTrigger(std::string_view name) {
    return AddParameter(name, AnimatorParameterType::Trigger);
}

int AnimatorController::AddLayer(std::string_view name, float weight) {
    AnimatorLayer layer;
    layer.name = std::string(name);
    layer.nameHash = StringToHash(name);
    layer.weight = weight;
    _layers.push_back(std::move(layer));
    return static_cast<int>(_layers.size()) - 1;
}

// `clip` may be null and is moved into the state. The returned index counts within this layer
// only.
int AnimatorController::AddState(int layer, std::string_view name, std::shared_ptr<const AnimationClip> clip,
                                 float speed) {
    assert(layer >= 0 && static_cast<size_t>(layer) < _layers.size() && "No such layer");
    AnimatorLayer& target = _layers[static_cast<size_t>(layer)];
    assert(FindState(layer, name) < 0 && "State names are unique within a layer");
    AnimatorState state;
    state.name = std::string(name);
    state.nameHash = StringToHash(name);
    // Two hashes allow lookup by either name: "Shoot" in layer "Base Layer" gets the hash of
    // "Shoot" and that of "Base Layer.Shoot". The short hash can recur in other layers; the full
    // path tells them apart.
    state.fullPathHash = StringToHash(target.name + "." + state.name);
    state.clip = std::move(clip);
    state.speed = speed;
    target.states.push_back(std::move(state));
    return static_cast<int>(target.states.size()) - 1;
}

void AnimatorController::SetDefaultState(int layer, std::string_view state) {
    const int index = FindState(layer, state);
    // FindState also gives -1 for a layer that doesn't exist, so this one assert covers both a bad
    // layer and an unknown state. The transition methods below rely on the same thing.
    assert(index >= 0 && "The default state must exist in the layer");
    _layers[static_cast<size_t>(layer)].defaultState = index;
}

// Both states must have been added already. The returned reference points into the source state's
// list, so finish setting up the transition before adding another to that state, as growing the
// list can move its elements.
AnimatorTransition& AnimatorController::AddTransition(int layer, std::string_view from, std::string_view to,
                                                      float duration) {
    const int source = FindState(layer, from);
    const int destination = FindState(layer, to);
    assert(source >= 0 && destination >= 0 && "Both states of a transition must exist in the layer");
    AnimatorTransition transition;
    // Stored as an index into the layer's states, so reordering or removing states would redirect
    // existing transitions.
    transition.destination = destination;
    transition.duration = duration;
    auto& transitions = _layers[static_cast<size_t>(layer)].states[static_cast<size_t>(source)].transitions;
    transitions.push_back(std::move(transition));
    return transitions.back();
}

// Kept on the layer, as there is no source state to look up. The returned reference has the same
// limited life as AddTransition's, here tied to the layer's any-state list.
AnimatorTransition& AnimatorController::AddAnyStateTransition(int layer, std::string_view to, float duration) {
    const int destination = FindState(layer, to);
    assert(destination >= 0 && "The destination of a transition must exist in the layer");
    AnimatorTransition transition;
    transition.destination = destination;
    transition.duration = duration;
    auto& transitions = _layers[static_cast<size_t>(layer)].anyStateTransitions;
    transitions.push_back(std::move(transition));
    return transitions.back();
}

// Returns the position in the parameter list or -1, so callers must test for >= 0: index 0 is a
// valid parameter.
int AnimatorController::FindParameter(int hash) const {
    for (size_t i = 0; i < _parameters.size(); ++i) {
        if (_parameters[i].hash == hash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// AddLayer accepts a name that is already taken; the first layer of that name is the one found.
int AnimatorController::FindLayer(std::string_view name) const {
    for (size_t i = 0; i < _layers.size(); ++i) {
        if (_layers[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Takes the short name, not the full path, and compares text rather than hashes. An out-of-range
// layer gives -1 like an unknown state, so callers may pass an unchecked index.
int AnimatorController::FindState(int layer, std::string_view name) const {
    if (layer < 0 || static_cast<size_t>(layer) >= _layers.size()) {
        return -1;
    }
    const auto& states = _layers[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Tests every transition of a finished controller, which matters for those built in code, where
// When accepts any condition. All problems are added to `errors`, not just the first.
bool AnimatorController::Validate(std::string_view source, ContentErrors& errors) const {
    const size_t before = errors.Count();
    auto check = [&](const AnimatorTransition& transition, const std::string& where) {
        if (transition.conditions.empty() && !transition.hasExitTime) {
            errors.Add(ContentSite{source, {}, where}, "a transition needs conditions or an exit time");
        }
        for (const AnimatorCondition& condition : transition.conditions) {
            const int index = FindParameter(condition.parameterHash);
            if (index < 0) {
                errors.Add(ContentSite{source, {}, where}, fmt::format("no parameter \"{}\"", condition.parameter));
            } else if (!ModeFits(condition.mode, _parameters[static_cast<size_t>(index)].type)) {
                errors.Add(ContentSite{source, {}, where},
                           fmt::format("the condition does not apply to parameter \"{}\"", condition.parameter));
            }
        }
    };
    for (const AnimatorLayer& layer : _layers) {
        for (const AnimatorTransition& transition : layer.anyStateTransitions) {
            check(transition, fmt::format("layer \"{}\" any state", layer.name));
        }
        for (const AnimatorState& state : layer.states) {
            for (const AnimatorTransition& transition : state.transitions) {
                check(transition, fmt::format("layer \"{}\" state \"{}\"", layer.name, state.name));
            }
        }
    }
    // Compares counts because the list may already hold entries from elsewhere: with 3 before and
    // 5 now, two were found here and the result is false; with 3 and 3 it is true.
    return errors.Count() == before;
}

// Returns null if the description is no object, has no usable "layers" array or leaves a layer
// without states, and each of these has been reported by then. Other problems still give a
// controller, so a caller that wants none of them must look at `errors` as well as the result.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& description,
                                                                 std::string_view source,
                                                                 const AnimationClip::Resolver& resolveClip,
                                                                 ContentErrors& errors) {
    auto controller = std::make_shared<AnimatorController>(std::string(source));
    ControllerReader reader(*controller, source, resolveClip, errors);
    if (!description.is_object()) {
        reader.Error("controller", "a controller description is a JSON object");
        return nullptr;
    }
    // The source served as the name until now and remains it when the description gives none.
    controller->_name = reader.Value(description, "name", std::string(source), "");
    // Run after the layers, this would leave every condition reported as naming no parameter, and
    // dropped.
    if (auto parameters = description.find("parameters"); parameters != description.end()) {
        reader.ReadParameters(*parameters);
    }
    const auto layers = description.find("layers");
    if (layers == description.end() || !layers->is_array() || layers->empty()) {
        reader.Error("layers", "a controller needs an array of at least one layer");
        return nullptr;
    }
    for (size_t i = 0; i < layers->size(); ++i) {
        reader.ReadLayer((*layers)[i], i);
    }
    // Checked after all layers are read, so the problems of later layers are reported too before
    // the controller is given up. A layer is empty here if its "states" was unusable or each entry
    // in it was rejected.
    for (const AnimatorLayer& layer : controller->Layers()) {
        if (layer.states.empty()) {
            return nullptr;
        }
    }
    return controller;
}

}  // namespace engine
