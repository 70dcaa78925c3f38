#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/animation/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType : uint8_t { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

// If: a bool is true or a trigger is set. IfNot: a bool is false. Equals, NotEqual: an integer
// against the threshold. Greater, Less: an integer or a float against the threshold.
enum class AnimatorConditionMode : uint8_t { If, IfNot, Equals, NotEqual, Greater, Less };

struct AnimatorCondition {
    std::string parameter;
    int parameterHash = 0;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;

    static AnimatorCondition If(std::string_view parameter);
    static AnimatorCondition IfNot(std::string_view parameter);
    static AnimatorCondition Equals(std::string_view parameter, int value);
    static AnimatorCondition NotEqual(std::string_view parameter, int value);
    static AnimatorCondition Greater(std::string_view parameter, float value);
    static AnimatorCondition Less(std::string_view parameter, float value);
};

// A move from one state (or from any state) to `destination`, taken when every condition holds
// and, with an exit time, once the source state's normalised time reaches `exitTime` (on a
// looping state: each time it passes that fraction of a loop, when exitTime < 1). The two poses
// are blended over `duration` seconds. Triggers among the conditions are consumed when the
// transition is taken. A transition with neither conditions nor an exit time is never taken.
struct AnimatorTransition {
    int destination = -1;  // state index in the same layer
    std::vector<AnimatorCondition> conditions;
    float duration = 0.1f;  // seconds of animator time [Limit: >= 0]
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised time of the source state
    // Any-state transitions only: whether it may restart the state it leads to.
    bool canTransitionToSelf = true;

    AnimatorTransition& When(AnimatorCondition condition);
    AnimatorTransition& WithExitTime(float normalizedTime);
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;      // of "Shoot"
    int fullPathHash = 0;  // of "Base Layer.Shoot"
    std::shared_ptr<const AnimationClip> clip;  // may be null: the state holds the pose
    float speed = 1.0f;
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayer {
    std::string name;
    int nameHash = 0;
    // How much the layer overrides the layers before it, for the bones its clips animate.
    float weight = 1.0f;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;
};

// An animation state machine: parameters, and layers of states with clips and transitions. The
// first layer is conventionally "Base Layer". Built once, in code or from a description, and
// shared read-only by every Animator that runs it; each Animator keeps its own parameter values
// and current states.
class AnimatorController {
public:
    static constexpr std::string_view AssetKind = "animatorController";

    explicit AnimatorController(std::string name = "");

    // A stable hash of a parameter, state or layer name (32-bit FNV-1a), the same in every run.
    static constexpr int StringToHash(std::string_view text) {
        uint32_t hash = 2166136261u;
        for (char c : text) {
            hash ^= static_cast<uint8_t>(c);
            hash *= 16777619u;
        }
        return static_cast<int>(hash);
    }

    const std::string& Name() const { return _name; }

    // Returns the parameter's index. Names are unique; adding one twice is a programmer error.
    int AddParameter(std::string_view name, AnimatorParameterType type);
    int AddBool(std::string_view name, bool defaultValue = false);
    int AddInteger(std::string_view name, int defaultValue = 0);
    int AddFloat(std::string_view name, float defaultValue = 0.0f);
    int AddTrigger(std::string_view name);

    // Returns the layer's index.
    int AddLayer(std::string_view name, float weight = 1.0f);
    // Returns the state's index within its layer. The first state of a layer is its default
    // until SetDefaultState says otherwise.
    int AddState(int layer, std::string_view name, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f);
    void SetDefaultState(int layer, std::string_view state);
    // Both states must exist in the layer.
    AnimatorTransition& AddTransition(int layer, std::string_view from, std::string_view to, float duration = 0.1f);
    AnimatorTransition& AddAnyStateTransition(int layer, std::string_view to, float duration = 0.1f);

    const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
    const std::vector<AnimatorLayer>& Layers() const { return _layers; }
    int FindParameter(int hash) const;
    int FindLayer(std::string_view name) const;
    int FindState(int layer, std::string_view name) const;

    // Problems that code-built controllers can have and the animator would otherwise only meet
    // at run time: conditions on unknown parameters or of the wrong kind, transitions that can
    // never be taken. Each message names `source`, the layer, the state and the field.
    bool Validate(std::string_view source, ContentErrors& errors) const;

    // Reads a controller description:
    //   {"parameters": [{"name": "Walk", "type": "bool", "default": false},
    //                   {"name": "Movement", "type": "int"}, {"name": "Shoot", "type": "trigger"}],
    //    "layers": [{"name": "Base Layer", "weight": 1, "defaultState": "Idle",
    //                "states": [{"name": "Idle", "clip": "hero/idle", "speed": 1,
    //                            "transitions": [{"to": "Shoot", "duration": 0.1, "exitTime": 0.9,
    //                                             "conditions": [{"parameter": "Shoot", "mode": "if"}]}]}],
    //                "anyState": [{"to": "Die", "canTransitionToSelf": false, "conditions": [...]}]}]}
    // Condition modes: "if", "ifNot", "equals", "notEqual", "greater", "less" (with "value").
    // Clips are named as `resolveClip` knows them. Problems go to `errors`, each naming `source`,
    // the layer, the state and the field; null when the controller is unusable.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& description, std::string_view source,
                                                        const AnimationClip::Resolver& resolveClip,
                                                        ContentErrors& errors);

private:
    std::string _name;
    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorLayer> _layers;
};

}  // namespace engine
