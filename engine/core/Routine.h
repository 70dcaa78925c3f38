#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"

namespace engine {

class Component;
class RoutineScheduler;

namespace detail {

template <typename T>
concept CompleteType = requires { sizeof(T); };

// What a raw pointer or reference may not name in a routine's parameters: an engine object, or
// any polymorphic class (an interface such as a damage contract is implemented by a component).
// A class the routine cannot see whole might be either.
template <typename T>
constexpr bool MayDangleAcrossWaits() {
    using Pointee = std::remove_cvref_t<std::remove_pointer_t<std::remove_cvref_t<T>>>;
    if constexpr (!std::is_class_v<Pointee> && !std::is_union_v<Pointee>) {
        return false;
    } else if constexpr (!CompleteType<Pointee>) {
        return true;
    } else {
        return std::is_base_of_v<Object, Pointee> || std::is_polymorphic_v<Pointee>;
    }
}

template <typename T>
constexpr bool IsRawHandleTo() {
    return std::is_pointer_v<std::remove_cvref_t<T>> || std::is_reference_v<T>;
}

template <typename T>
constexpr bool IsRejectedParameter() {
    return IsRawHandleTo<T>() && MayDangleAcrossWaits<T>();
}

// A member routine's first parameter is its object (`*this`): the scheduler stops a component's
// routines before the component dies, so its owner may be held. A free routine whose first
// parameter is a component reference is taken for the same.
template <typename T>
constexpr bool IsOwnerParameter() {
    using Owner = std::remove_cvref_t<T>;
    if constexpr (!std::is_lvalue_reference_v<T> || !CompleteType<Owner>) {
        return false;
    } else {
        return std::is_base_of_v<Component, Owner> || !MayDangleAcrossWaits<T>();
    }
}

template <typename First, typename... Rest>
constexpr bool FirstIsOwnerOrSafe() {
    return IsOwnerParameter<First>() || !IsRejectedParameter<First>();
}

}  // namespace detail

// Names one started routine. Handles are generational: once the routine has ended or been stopped
// its handle names nothing, even after its slot is reused.
struct RoutineHandle {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;

    bool IsSet() const { return generation != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// A routine: behaviour that spans frames, written as a C++20 coroutine owned by a component.
//   engine::Routine Reload(float seconds) {
//       co_await engine::WaitRealSeconds(seconds);
//       _canShoot = true;
//   }
//   _reload = StartRoutine(Reload(_reloadTime));
// A routine does nothing until it is started; starting runs it at once up to its first wait.
// Awaiting another Routine runs it nested, as part of this one; stopping the outer routine stops
// the nested one too. Frames come from FramePool. Routines must not throw.
//
// A routine keeps its parameters in its frame for as long as it runs, and an engine object can be
// destroyed at any wait. So a routine takes no raw pointer or reference to an engine object (nor
// to an interface that one implements) except its own component, `*this`: pass an
// engine::Ref<T> by value instead, and read it again after every wait. The compiler refuses such
// parameters. Locals are the same, and no compiler checks them: do not keep `T*` from before a
// wait to after it. Lambda coroutines are no way round this either: their captures die with the
// lambda object, long before the routine ends.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle frame) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        uint32_t record = UINT32_MAX;  // The started routine this frame runs as part of.
        std::coroutine_handle<> parent;  // The frame awaiting this one, when nested.

        promise_type() = default;

        // Sees the routine's parameters (for a member routine, its object first).
        template <typename First, typename... Rest>
        explicit promise_type(First&&, Rest&&...) noexcept {
            static_assert(detail::FirstIsOwnerOrSafe<First>(),
                          "A routine must not take a raw pointer or reference to an engine object: the "
                          "object may be destroyed while the routine waits. Take an engine::Ref<T> by "
                          "value and read it again after every wait.");
            static_assert((!detail::IsRejectedParameter<Rest>() && ...),
                          "A routine must not take a raw pointer or reference to an engine object: the "
                          "object may be destroyed while the routine waits. Take an engine::Ref<T> by "
                          "value and read it again after every wait.");
        }

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        [[noreturn]] void unhandled_exception() const noexcept { std::terminate(); }

        static void* operator new(size_t size);
        static void operator delete(void* frame, size_t size);
    };

    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        Handle await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool IsValid() const { return static_cast<bool>(_handle); }

    // The frame stays owned by this object for the length of the co_await expression and is
    // destroyed with it, after the nested routine has finished.
    NestedAwaiter operator co_await() && noexcept { return NestedAwaiter{_handle}; }

    // Hands the frame to the scheduler.
    Handle Release() { return std::exchange(_handle, {}); }

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    void Reset() {
        if (_handle) {
            _handle.destroy();
            _handle = {};
        }
    }

    Handle _handle;
};

namespace detail {

enum class WaitKind : uint8_t {
    NextFrame,
    EndOfFrame,
    FixedStep,
    GameSeconds,
    RealSeconds,
    Condition,
    OtherRoutine,
};

struct WaitRequest {
    WaitKind kind = WaitKind::NextFrame;
    double seconds = 0.0;
    // Condition waits: the awaiter lives in the routine's frame for as long as it waits.
    const void* context = nullptr;
    bool (*isDone)(const void* context) = nullptr;
    RoutineHandle target;

    static WaitRequest Of(WaitKind kind, double seconds = 0.0) {
        WaitRequest request;
        request.kind = kind;
        request.seconds = seconds;
        return request;
    }
};

void Suspend(Routine::Handle frame, const WaitRequest& request);
bool IsRoutineRunning(Routine::Handle frame, RoutineHandle target);

struct SimpleWait {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle frame) const noexcept { Suspend(frame, request); }
    void await_resume() const noexcept {}
};

}  // namespace detail

// Resumes after the per-frame hooks of the next frame.
struct WaitNextFrame : detail::SimpleWait {
    WaitNextFrame() : SimpleWait{detail::WaitRequest::Of(detail::WaitKind::NextFrame)} {}
};

// Resumes at the end of this frame, after rendering and before deferred destroys.
struct WaitEndOfFrame : detail::SimpleWait {
    WaitEndOfFrame() : SimpleWait{detail::WaitRequest::Of(detail::WaitKind::EndOfFrame)} {}
};

// Resumes in the next physics step, after its FixedUpdate hooks and before the simulation. With the
// time scale low a frame may have no step at all, and the wait lasts longer.
struct WaitFixedStep : detail::SimpleWait {
    WaitFixedStep() : SimpleWait{detail::WaitRequest::Of(detail::WaitKind::FixedStep)} {}
};

// Game time: scaled by the time scale, stands still at scale 0. Resumes in the first frame, after
// the per-frame hooks, at which the game time has advanced by `seconds` (at least one frame).
struct WaitGameSeconds : detail::SimpleWait {
    explicit WaitGameSeconds(double seconds) : SimpleWait{detail::WaitRequest::Of(detail::WaitKind::GameSeconds, seconds)} {}
};

// Real time: unscaled, runs on during slow motion and pauses. Resumes like WaitGameSeconds.
struct WaitRealSeconds : detail::SimpleWait {
    explicit WaitRealSeconds(double seconds) : SimpleWait{detail::WaitRequest::Of(detail::WaitKind::RealSeconds, seconds)} {}
};

// Resumes once `predicate()` returns true, checked now and then once a frame after the per-frame
// hooks. The predicate is kept in the routine's frame while it waits.
template <typename Predicate>
struct WaitUntil {
    Predicate predicate;

    explicit WaitUntil(Predicate p) : predicate(std::move(p)) {}
    bool await_ready() { return static_cast<bool>(predicate()); }
    void await_suspend(Routine::Handle frame) const noexcept {
        auto request = detail::WaitRequest::Of(detail::WaitKind::Condition);
        request.context = this;
        request.isDone = [](const void* context) {
            auto* self = static_cast<WaitUntil*>(const_cast<void*>(context));
            return static_cast<bool>(self->predicate());
        };
        detail::Suspend(frame, request);
    }
    void await_resume() const noexcept {}
};

// Resumes once `predicate()` returns false; see WaitUntil.
template <typename Predicate>
struct WaitWhile {
    Predicate predicate;

    explicit WaitWhile(Predicate p) : predicate(std::move(p)) {}
    bool await_ready() { return !static_cast<bool>(predicate()); }
    void await_suspend(Routine::Handle frame) const noexcept {
        auto request = detail::WaitRequest::Of(detail::WaitKind::Condition);
        request.context = this;
        request.isDone = [](const void* context) {
            auto* self = static_cast<WaitWhile*>(const_cast<void*>(context));
            return !static_cast<bool>(self->predicate());
        };
        detail::Suspend(frame, request);
    }
    void await_resume() const noexcept {}
};

// Resumes once another started routine has ended or been stopped, in the frame phase after the
// per-frame hooks. Does not wait when that routine is not running.
struct WaitRoutine {
    RoutineHandle target;

    explicit WaitRoutine(RoutineHandle routine) : target(routine) {}
    bool await_ready() const noexcept { return !target.IsSet(); }
    bool await_suspend(Routine::Handle frame) const noexcept {
        if (!detail::IsRoutineRunning(frame, target)) {
            return false;
        }
        auto request = detail::WaitRequest::Of(detail::WaitKind::OtherRoutine);
        request.target = target;
        detail::Suspend(frame, request);
        return true;
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
