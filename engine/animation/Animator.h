#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorParameters.h"
#include "engine/core/Component.h"
#include "engine/core/FieldType.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class AnimationSystem;

// Runs an AnimatorController on its object: keeps the parameter values and the current state of
// each layer, takes transitions, writes the blended pose into the bones (transforms found by path
// below this object), raises the clips' events and produces root motion. It advances in the
// frame's animation step by the frame's game time × `speed`.
//
// Disabled, it holds its pose and raises no events and no root motion; parameters can still be
// written and take effect once it is enabled again, in the state it was left in.
//
// Root motion: the position and rotation curves of the bone at `rootBone` (empty: this object)
// never move that bone; their change over each frame becomes DeltaPosition (world units) and
// DeltaRotation. When a component on this object overrides OnAnimatorMove it is handed the
// motion through that hook; otherwise the motion moves this object when `applyRootMotion` is set
// and is dropped when it is not.
//
// Bones are found once, when the animator is enabled or given a controller; call Rebind after
// changing the hierarchy below it. A frame's update allocates nothing.
class Animator final : public Component {
    QUIVER_COMPONENT(Animator)

public:
    static void Reflect(auto& type) {
        type.Field("controller", &Animator::_controller)
            .Field("applyRootMotion", &Animator::_applyRootMotion)
            .Field("speed", &Animator::_speed)
            .Field("rootBone", &Animator::_rootBone);
    }

    ~Animator() override;

    static constexpr int StringToHash(std::string_view name) { return AnimatorController::StringToHash(name); }

    const std::shared_ptr<const AnimatorController>& Controller() const { return _controller; }
    // Resets the parameters to their defaults and every layer to its default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    bool ApplyRootMotion() const { return _applyRootMotion; }
    void SetApplyRootMotion(bool apply) { _applyRootMotion = apply; }
    // Multiplies the game time the animator advances by. [Limit: >= 0]
    float Speed() const { return _speed; }
    void SetSpeed(float speed);
    const std::string& RootBone() const { return _rootBone; }
    void SetRootBone(std::string path);

    // Parameters by name or by StringToHash(name). Writing an unknown parameter or one of another
    // kind is reported and ignored; reading one gives false or 0.
    void SetBool(std::string_view name, bool value);
    void SetBool(int hash, bool value);
    void SetInteger(std::string_view name, int value);
    void SetInteger(int hash, int value);
    void SetFloat(std::string_view name, float value);
    void SetFloat(int hash, float value);
    // A trigger stays set until a transition that tests it is taken, or ResetTrigger.
    void SetTrigger(std::string_view name);
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int hash);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int hash) const;
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int hash) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int hash) const;
    bool IsTriggerSet(std::string_view name) const { return IsTriggerSet(StringToHash(name)); }
    bool IsTriggerSet(int hash) const;
    bool HasParameter(int hash) const {
        return _controller != nullptr ? _controller->FindParameter(hash) >= 0 : false;
    }

    // Jumps to a state at once, with no blend: by full path ("Base Layer.Shoot") or short name
    // ("Shoot", looked up in `layer`, or in every layer from the first when layer is -1), or by
    // the hash of either. `normalizedTime` is where in the state to start. An unknown state is
    // reported and ignored.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
    void Play(int stateHash, int layer = -1, float normalizedTime = 0.0f);
    // Blends from the current pose into a state over `duration` seconds.
    void CrossFade(std::string_view state, float duration, int layer = -1);

    // The current state of a layer (the one being left, during a transition).
    bool IsInState(std::string_view state, int layer = 0) const;
    int CurrentStateHash(int layer = 0) const;
    // Seconds of state time over the clip's length; grows past 1 as a looping clip repeats.
    float NormalizedTime(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;

    // The root motion of the last update, in world space.
    glm::vec3 DeltaPosition() const { return _deltaPosition; }
    glm::quat DeltaRotation() const { return _deltaRotation; }
    // Where the root motion takes this object: its position and rotation with the deltas applied.
    glm::vec3 RootPosition() const;
    glm::quat RootRotation() const;

    // Event handlers: the clips' events named `function` call `method` on `owner` (a component,
    // normally on this object) with the argument the method takes. A handler whose owner is
    // destroyed is skipped and dropped. Events with no handler are reported once per name.
    template <typename C>
    void AddEventHandler(std::string_view function, C* owner, void (C::*method)());
    template <typename C>
    void AddEventHandler(std::string_view function, C* owner, void (C::*method)(float));
    template <typename C>
    void AddEventHandler(std::string_view function, C* owner, void (C::*method)(int));
    template <typename C>
    void AddEventHandler(std::string_view function, C* owner, void (C::*method)(const std::string&));
    template <typename C>
    void AddEventHandler(std::string_view function, C* owner, void (C::*method)(const AnimationEvent&));
    void RemoveEventHandlers(const Component* owner);

    // Finds the bones again.
    void Rebind();

    // Engine side: one update of `deltaTime` game seconds (before `speed`).
    void Advance(float deltaTime);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;

    // Computes the world placement of every bone the pose wrote (the animation step does, once
    // all animators have advanced).
    void ComposePose() const;

    struct Bone {
        Ref<Transform> transform;
        BonePose rest;
    };

    // Where one layer is: its state and, during a transition, the state it blends into.
    struct LayerRun {
        int state = 0;
        double time = 0.0;  // seconds of state time (state speed applied)
        double previousTime = 0.0;
        bool entered = true;  // events at the state's first instant are still due
        int next = -1;
        double nextTime = 0.0;
        double nextPreviousTime = 0.0;
        bool nextEntered = true;
        float fadeElapsed = 0.0f;
        float fadeDuration = 0.0f;
    };

    struct PendingEvent {
        const AnimationEvent* event = nullptr;
    };

    struct EventHandler {
        int functionHash = 0;
        Ref<Component> owner;
        void (*invoke)(const EventHandler& handler, Component& owner, const AnimationEvent& event) = nullptr;
        alignas(std::max_align_t) unsigned char method[16] = {};
    };

    template <typename C, typename Method>
    void AddHandler(std::string_view function, C* owner, Method method,
                    void (*invoke)(const EventHandler&, Component&, const AnimationEvent&));
    template <typename C, typename Method>
    static Method ReadMethod(const EventHandler& handler);

    // A controller set through its field that the animator has not taken up yet: reads give the
    // controller's defaults.
    bool ParametersPending() const;
    // Reports, once per parameter, why writing it failed.
    void ReportIfFailed(bool written, int hash, AnimatorParameterType type, std::string_view name);
    // True the first time a problem with `hash` comes up, so each is reported once.
    static bool FirstReport(PoolVector<int>& reported, int hash);
    const std::string& ControllerName() const;
    void EnsureRuntime();
    void ResetRuntime();
    void Bind();
    bool FindState(int stateHash, int layer, int& foundLayer, int& foundState) const;
    void EnterState(LayerRun& run, int state, double time);

    void AdvanceLayer(size_t layer, float deltaTime);
    bool TryTransitions(size_t layer);
    bool TransitionReady(const AnimatorTransition& transition, const LayerRun& run, const AnimatorState& from) const;
    void CollectEvents(const AnimatorState& state, double from, double to, bool inclusiveStart);
    void CollectPass(const AnimationClip& clip, float from, float to, bool inclusiveStart);

    void SamplePose();
    void SampleState(size_t layer, int state, double time, PoolVector<BonePose>& pose, PoolVector<uint8_t>& mask);
    void BlendLayer(size_t layer, float weight);
    void WritePose();
    void ComputeRootMotion(const LayerRun& run);
    void StateRootMotion(int state, double from, double to, glm::vec3& position, glm::quat& rotation) const;
    void DeliverRootMotion();
    void DispatchEvents();

    std::shared_ptr<const AnimatorController> _controller;
    bool _applyRootMotion = false;
    float _speed = 1.0f;
    std::string _rootBone;

    AnimatorParameters _parameters;
    PoolVector<LayerRun> _layers;
    PoolVector<Bone> _bones;
    // Per layer, per state: the bone index (into _bones) of each of the clip's curves.
    PoolVector<PoolVector<PoolVector<uint16_t>>> _clipBones;
    // Per base-layer state: the clip's curve index of the root bone, or -1.
    PoolVector<int> _rootCurves;
    int _rootBoneIndex = -1;
    bool _bound = false;
    const AnimatorController* _runtimeController = nullptr;

    PoolVector<BonePose> _pose;
    PoolVector<uint8_t> _poseMask;
    PoolVector<BonePose> _layerPose;
    PoolVector<uint8_t> _layerMask;
    PoolVector<BonePose> _samplePose;
    PoolVector<uint8_t> _sampleMask;

    glm::vec3 _deltaPosition{0.0f};
    glm::quat _deltaRotation{1.0f, 0.0f, 0.0f, 0.0f};

    PoolVector<EventHandler> _handlers;
    PoolVector<PendingEvent> _pendingEvents;
    PoolVector<int> _reportedEvents;
    PoolVector<int> _reportedParameters;
    PoolVector<int> _reportedStates;

    AnimationSystem* _system = nullptr;
    uint32_t _systemSlot = UINT32_MAX;
};

template <typename C, typename Method>
void Animator::AddHandler(std::string_view function, C* owner, Method method,
                          void (*invoke)(const EventHandler&, Component&, const AnimationEvent&)) {
    static_assert(std::is_base_of_v<Component, C>, "Event handlers are methods of components");
    static_assert(sizeof(Method) <= sizeof(EventHandler::method));
    assert(owner != nullptr && "An event handler needs its component");
    EventHandler handler;
    handler.functionHash = StringToHash(function);
    handler.owner.Reset(owner);
    handler.invoke = invoke;
    std::memcpy(handler.method, &method, sizeof method);
    _handlers.push_back(handler);
}

template <typename C, typename Method>
Method Animator::ReadMethod(const EventHandler& handler) {
    Method method;
    std::memcpy(&method, handler.method, sizeof method);
    return method;
}

template <typename C>
void Animator::AddEventHandler(std::string_view function, C* owner, void (C::*method)()) {
    using Method = void (C::*)();
    AddHandler(function, owner, method, [](const EventHandler& handler, Component& target, const AnimationEvent&) {
        (static_cast<C&>(target).*ReadMethod<C, Method>(handler))();
    });
}

template <typename C>
void Animator::AddEventHandler(std::string_view function, C* owner, void (C::*method)(float)) {
    using Method = void (C::*)(float);
    AddHandler(function, owner, method, [](const EventHandler& handler, Component& target, const AnimationEvent& event) {
        (static_cast<C&>(target).*ReadMethod<C, Method>(handler))(event.floatParameter);
    });
}

template <typename C>
void Animator::AddEventHandler(std::string_view function, C* owner, void (C::*method)(int)) {
    using Method = void (C::*)(int);
    AddHandler(function, owner, method, [](const EventHandler& handler, Component& target, const AnimationEvent& event) {
        (static_cast<C&>(target).*ReadMethod<C, Method>(handler))(event.intParameter);
    });
}

template <typename C>
void Animator::AddEventHandler(std::string_view function, C* owner, void (C::*method)(const std::string&)) {
    using Method = void (C::*)(const std::string&);
    AddHandler(function, owner, method, [](const EventHandler& handler, Component& target, const AnimationEvent& event) {
        (static_cast<C&>(target).*ReadMethod<C, Method>(handler))(event.stringParameter);
    });
}

template <typename C>
void Animator::AddEventHandler(std::string_view function, C* owner, void (C::*method)(const AnimationEvent&)) {
    using Method = void (C::*)(const AnimationEvent&);
    AddHandler(function, owner, method, [](const EventHandler& handler, Component& target, const AnimationEvent& event) {
        (static_cast<C&>(target).*ReadMethod<C, Method>(handler))(event);
    });
}

// Content names a controller asset; the content layer reads and writes this kind.
template <>
struct FieldTypeTraits<std::shared_ptr<const AnimatorController>> {
    static const FieldType& Get();
};

}  // namespace engine
