// Compiled on its own by tests/engine/core/compile-fail/CheckCompile.cmake, once per case: each
// ROUTINE_* case declares a routine that must be refused, ROUTINE_ACCEPTED the forms that must pass.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace {

// An interface that components implement, as the damage contracts are.
class Hittable {
public:
    virtual ~Hittable() = default;
    virtual void Hit() = 0;
};

// One member routine per case, chosen by the macro. Owner is itself a component and the implicit
// object of each member coroutine, so ROUTINE_ACCEPTED also proves that the object a routine runs
// on is not refused.
class Owner : public engine::Component {
    QUIVER_COMPONENT(Owner)

public:
#if defined(ROUTINE_TRANSFORM_POINTER)
    // The frame copies the pointer, not the Transform, so pivot can dangle after the wait.
    engine::Routine Turn(engine::Transform* pivot) {
        co_await engine::WaitNextFrame();
        pivot->SetLocalRotation({1.0f, 0.0f, 0.0f, 0.0f});
    }
#elif defined(ROUTINE_CONST_COMPONENT_POINTER)
    engine::Routine Watch(float seconds, const engine::Component* other) {
        co_await engine::WaitGameSeconds(seconds);
        (void)other->Enabled();
    }
#elif defined(ROUTINE_GAME_OBJECT_REFERENCE)
    engine::Routine Hide(engine::GameObject& object) {
        co_await engine::WaitNextFrame();
        object.SetActive(false);
    }
#elif defined(ROUTINE_INTERFACE_POINTER)
    // Hittable does not derive from Component, so a check limited to component types would let
    // this one through.
    engine::Routine HitLater(Hittable* target) {
        co_await engine::WaitNextFrame();
        target->Hit();
    }
#elif defined(ROUTINE_ACCEPTED)
    // The Ref is resolved after the wait and tested for null, the pattern the refused cases must
    // be rewritten to.
    engine::Routine Turn(engine::Ref<engine::Transform> pivot, float seconds, const char* why, std::string name) {
        co_await engine::WaitRealSeconds(seconds);
        if (engine::Transform* transform = pivot.Get()) {
            transform->SetLocalRotation({1.0f, 0.0f, 0.0f, 0.0f});
        }
        (void)why;
        (void)name;
    }
    engine::Routine Nothing() { co_return; }
#endif
};

#if defined(ROUTINE_FREE_FUNCTION_POINTER)
// Outside a class there is no implicit object argument, so the check must also cover this
// signature.
engine::Routine Turn(engine::Transform* pivot) {
    co_await engine::WaitNextFrame();
    pivot->SetLocalRotation({1.0f, 0.0f, 0.0f, 0.0f});
}
#elif defined(ROUTINE_ACCEPTED)
engine::Routine Count(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        co_await engine::WaitNextFrame();
    }
}
#endif

}  // namespace
