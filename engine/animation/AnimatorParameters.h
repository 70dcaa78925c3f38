#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/ObjectPool.h"

namespace engine {

// One animator's parameter values: bools, integers, floats and triggers by name hash, starting
// from the controller's defaults. Writing an unknown parameter, or one of another kind, changes
// nothing and returns false (Problem says why); reading one gives false or 0.
class AnimatorParameters {
public:
    // Back to the controller's defaults (no parameters without a controller).
    void Reset(const AnimatorController* controller);

    bool SetBool(int hash, bool value);
    bool SetInteger(int hash, int value);
    bool SetFloat(int hash, float value);
    bool SetTrigger(int hash, bool set);
    // Why writing a `type` to `hash` fails ("no parameter 'Jump'"); `name` is for the message.
    std::string Problem(int hash, AnimatorParameterType type, std::string_view name) const;

    bool GetBool(int hash) const { return Read(hash, AnimatorParameterType::Bool).boolValue; }
    int GetInteger(int hash) const { return Read(hash, AnimatorParameterType::Int).intValue; }
    float GetFloat(int hash) const { return Read(hash, AnimatorParameterType::Float).floatValue; }
    bool IsTriggerSet(int hash) const { return Read(hash, AnimatorParameterType::Trigger).boolValue; }
    bool Has(int hash) const { return Find(hash) >= 0; }

    // Whether a transition's condition holds now; an unknown parameter never holds.
    bool Holds(const AnimatorCondition& condition) const;
    // Clears every trigger among a taken transition's conditions.
    void ConsumeTriggers(const AnimatorTransition& transition);

    // What a parameter of `controller` reads before any animator has run it: its default.
    static AnimatorParameters Defaults(const AnimatorController& controller);

private:
    struct Value {
        int hash = 0;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float floatValue = 0.0f;
        int intValue = 0;
        bool boolValue = false;  // bools and triggers
    };

    int Find(int hash) const;
    Value Read(int hash, AnimatorParameterType type) const;
    Value* Writable(int hash, AnimatorParameterType type);

    PoolVector<Value> _values;
};

}  // namespace engine
