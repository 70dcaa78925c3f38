#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
class Engine;
class GameObject;
class Time;
class Transform;
struct Collision;

namespace detail {
struct ComponentAccess;
}

// Behaviour attached to a GameObject. A component overrides only the hooks it needs; the engine
// calls a per-frame hook (Update, FixedUpdate, LateUpdate) only on components whose class
// overrides it. Hook order on an object becoming active: Awake for every component of the subtree
// (depth first, lower CreationPriority first on one object), then OnEnable for each enabled one;
// Start runs before a component's first frame, after every Awake of the same load.
//
// A component belongs to its object and dies with it (GameObject::Destroy, deferred to the end of
// the frame). Its routines die with it too, and stop when its object is deactivated; disabling the
// component alone does not stop them.
class Component : public Object {
public:
    ~Component() override;

    virtual const ComponentType& Type() const = 0;

    // Designer fields; a class declares its own (calling its base's first if it has any).
    static void Reflect(auto&) {}
    static constexpr int CreationPriority = 0;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    // The enabled flag. A disabled component gets no per-frame hooks; OnEnable and OnDisable run
    // when the flag changes while its object is active.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    // Sets the flag alone, for subtrees that are built and then started.
    void SetEnabledUnstarted(bool enabled) { _enabled = enabled; }

    // The first component of class (or interface) T on this object, or null.
    template <typename T>
    T* GetComponent() const;

    // Starts a routine owned by this component; it runs at once up to its first wait. Refused,
    // with a warning, when the object is inactive.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    Engine& GetEngine() const;
    const Time& GetTime() const;

protected:
    Component() = default;

    // Creation: once, the first time the object is active.
    virtual void Awake() {}
    virtual void OnEnable() {}
    // Before the component's first frame, once.
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Delivered after each physics step, to the components of both sides.
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    // Root motion of an animator on this object, handed over instead of being applied.
    virtual void OnAnimatorMove() {}

private:
    friend class Engine;
    friend class GameObject;
    friend class HookLists;
    friend class Lifecycle;
    friend class RoutineScheduler;
    friend struct detail::ComponentAccess;

    static constexpr uint32_t NO_SLOT = UINT32_MAX;

    GameObject* _gameObject = nullptr;
    uint32_t _hookSlots[3] = {NO_SLOT, NO_SLOT, NO_SLOT};
    uint32_t _routineHead = NO_SLOT;
    bool _enabled = true;
    bool _awoken = false;
    bool _enableCalled = false;
    bool _started = false;
    bool _startQueued = false;
    bool _destroyQueued = false;
};

namespace detail {

// Lets engine parts outside core (physics, animation) deliver the hooks they own.
struct ComponentAccess {
    static void CallOnCollisionEnter(Component& component, const Collision& collision) {
        component.OnCollisionEnter(collision);
    }
    static void CallOnTriggerEnter(Component& component, Collider& other) { component.OnTriggerEnter(other); }
    static void CallOnAnimatorMove(Component& component) { component.OnAnimatorMove(); }
};

}  // namespace detail

template <typename T>
struct ComponentTypeBuilder {
    static ComponentType Build() {
        static_assert(std::is_base_of_v<Component, T>, "Component types derive from engine::Component");
        static_assert(std::is_same_v<decltype(T::TypeName), const std::string_view>,
                      "Declare the class with QUIVER_COMPONENT(T)");
        ComponentType type;
        type.name = T::TypeName;
        type.creationPriority = T::CreationPriority;
        if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) {
            type.hooks |= HOOK_UPDATE;
        }
        if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) {
            type.hooks |= HOOK_FIXED_UPDATE;
        }
        if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) {
            type.hooks |= HOOK_LATE_UPDATE;
        }
        type.receivesAnimatorMove = !std::is_same_v<decltype(&T::OnAnimatorMove), void (Component::*)()>;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            type.create = []() -> Component* { return new T(); };
        }
        type.self = [](Component* component) -> void* { return static_cast<T*>(component); };
        if constexpr (requires(T& component, std::vector<FieldProblem>& problems) { T::CheckFields(component, problems); }) {
            type.checkFields = [](Component& component, std::vector<FieldProblem>& problems) {
                T::CheckFields(static_cast<T&>(component), problems);
            };
        }
        FieldListBuilder<T> fields(type.fields);
        T::Reflect(fields);
        return type;
    }
};

}  // namespace engine

// GameObject completes the templates above.
#include "engine/core/GameObject.h"
