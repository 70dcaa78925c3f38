#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine::test {

// Hook calls in the order they happened, as "object.Hook".
inline std::vector<std::string>& HookLog() {
    static std::vector<std::string> log;
    return log;
}

// Records every hook, including the per-frame ones.
class Recorder : public Component {
    QUIVER_COMPONENT(Recorder)

protected:
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void Update() override { Record("Update"); }
    void FixedUpdate() override { Record("FixedUpdate"); }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }

    void Record(const char* hook) { HookLog().push_back(Name() + "." + hook); }
};

// Records creation and teardown only; it overrides no per-frame hook.
class QuietRecorder : public Component {
    QUIVER_COMPONENT(QuietRecorder)

protected:
    void Awake() override { HookLog().push_back(Name() + ".QuietAwake"); }
    void Start() override { HookLog().push_back(Name() + ".QuietStart"); }
};

// Created before other components of its object.
class EarlyRecorder : public Component {
    QUIVER_COMPONENT(EarlyRecorder)

public:
    static constexpr int CreationPriority = -10;

protected:
    void Awake() override { HookLog().push_back(Name() + ".EarlyAwake"); }
    void OnEnable() override { HookLog().push_back(Name() + ".EarlyOnEnable"); }
};

}  // namespace engine::test
