/*
 * Drives one frame at a time: it advances time, then gives hooks, routines and systems their turns
 * in a fixed order, and removes destroyed objects near the end. Destroy only queues handles;
 * ProcessDestroys does the removal once the frame's other turns are over. Systems are kept twice,
 * in a list that sets turn order and in a table indexed by slot for lookup by type. The
 * constructor publishes the engine as the current one, and the destructor withdraws it after the
 * scenes are unloaded.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "engine/core/DebugDraw.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace engine {
namespace {

Engine* g_current = nullptr;
uint64_t g_engineCount = 0;
// Slots are shared by the whole process and never handed back, so a type keeps its slot from one
// engine to the next. Atomic because function-local statics of different system types may be
// initialised on different threads.
std::atomic<size_t> g_systemSlotCount = 0;
constexpr size_t DESTROY_RESERVE = 1024;

}  // namespace

Engine::Engine(std::unique_ptr<FrameClock> clock)
    : _serial(++g_engineCount), _clock(clock ? std::move(clock) : std::make_unique<FixedFrameClock>()) {
    assert(g_current == nullptr && "Only one engine may exist at a time");
    g_current = this;
    _destroyQueue.reserve(DESTROY_RESERVE);
    _delayedDestroys.reserve(DESTROY_RESERVE);
    Trace::SetClock(&_time.Clock());
    _store.SetReporter([](KeyValueStore::Problem problem, std::string_view text) {
        switch (problem) {
            case KeyValueStore::Problem::Resolved: Log::Info("{}", text); break;
            case KeyValueStore::Problem::Warning: Log::Warning("{}", text); break;
            case KeyValueStore::Problem::Error: Log::Error("{}", text); break;
        }
    });
}

Engine::~Engine() {
    // Scenes go while this engine is still current and its trace clock still set, so teardown code
    // can call Engine::Current().
    _scenes.UnloadAll();
    // Trace was given a pointer into _time, which dies with this engine.
    Trace::SetClock(nullptr);
    g_current = nullptr;
}

Engine& Engine::Current() {
    assert(g_current != nullptr && "No engine exists");
    return *g_current;
}

bool Engine::Exists() {
    return g_current != nullptr;
}

Engine* Engine::CurrentOrNull() {
    return g_current;
}

size_t detail::NextSystemSlot() {
    return g_systemSlotCount++;
}

bool Engine::OpenStore(const std::string& path) {
    _store.SetWriteObserver([](std::string_view key, std::string_view valueAsJson) {
        Trace::Event("Store", "Write").Field("key", key).RawField("value", valueAsJson);
    });
    return _store.Open(path);
}

void Engine::AddSystem(EngineSystem& system, size_t slot) {
    // The table grows to the highest slot added and leaves null gaps: adding slot 4 to an empty
    // table makes five entries, with 0 to 3 null.
    if (slot >= _systemsByType.size()) {
        _systemsByType.resize(slot + 1, nullptr);
    }
    // Adding the same system again changes nothing, so it keeps its place in the turn order and
    // never gets two turns.
    if (_systemsByType[slot] == &system) {
        return;
    }
    assert(_systemsByType[slot] == nullptr && "Only one system of each type may be added to an engine");
    _systemsByType[slot] = &system;
    _systems.push_back(&system);
}

void Engine::RemoveSystem(EngineSystem& system, size_t slot) {
    // The slot is cleared only if it holds this very system, so removing one that was never added
    // leaves another of its type in place.
    if (slot < _systemsByType.size() && _systemsByType[slot] == &system) {
        _systemsByType[slot] = nullptr;
    }
    std::erase(_systems, &system);
}

void Engine::Tick() {
    Turn(FramePhase::SceneLoad, nullptr, [this] { _scenes.ProcessPendingLoad(); });

    // The clock's delta becomes a number of fixed steps; with zero steps, the frame runs no fixed
    // hooks, routines or physics turns.
    const int steps = _time.BeginFrame(_clock->NextDelta());
    for (EngineSystem* system : _systems) {
        system->BeginFrame();
    }

    Turn(FramePhase::Starts, nullptr, [this] { _hooks.FlushStarts(); });
    RunFixedSteps(steps);

    SystemTurns(FramePhase::SystemUiEvents, [](EngineSystem& system) { system.UiEvents(); });

    // Starts are flushed again before each hook dispatch, so that components made by the turns in
    // between are started before their first hook.
    Turn(FramePhase::Starts, nullptr, [this] { _hooks.FlushStarts(); });
    Turn(FramePhase::UpdateHooks, nullptr, [this] { _hooks.Dispatch(HOOK_UPDATE); });
    Turn(FramePhase::FrameRoutines, nullptr, [this] { _routines.ResumeFrame(); });

    SystemTurns(FramePhase::SystemNavigationStep, [](EngineSystem& system) { system.NavigationStep(); });
    SystemTurns(FramePhase::SystemAnimationStep, [](EngineSystem& system) { system.AnimationStep(); });
    SystemTurns(FramePhase::SystemTweenStep, [](EngineSystem& system) { system.TweenStep(); });
    SystemTurns(FramePhase::SystemCameraStep, [](EngineSystem& system) { system.CameraStep(); });

    Turn(FramePhase::Starts, nullptr, [this] { _hooks.FlushStarts(); });
    Turn(FramePhase::LateHooks, nullptr, [this] { _hooks.Dispatch(HOOK_LATE_UPDATE); });

    SystemTurns(FramePhase::SystemRender, [](EngineSystem& system) { system.Render(); });

    // Must follow the render turns, which read the lines; lines added after this point stay for
    // the next frame.
    DebugDraw::Clear();
    Turn(FramePhase::EndOfFrameRoutines, nullptr, [this] { _routines.ResumeEndOfFrame(); });
    Turn(FramePhase::Destroys, nullptr, [this] { ProcessDestroys(); });
    _store.RetryPendingWrites();
    // Whole frames reach the trace file, so a killed run leaves a trace up to its last frame.
    Trace::Flush();
}

void Engine::RunFixedSteps(int steps) {
    for (int step = 0; step < steps; ++step) {
        _time.BeginFixedStep();
        Turn(FramePhase::Starts, nullptr, [this] { _hooks.FlushStarts(); });
        Turn(FramePhase::FixedHooks, nullptr, [this] { _hooks.Dispatch(HOOK_FIXED_UPDATE); });
        Turn(FramePhase::FixedRoutines, nullptr, [this] { _routines.ResumeFixedStep(); });
        const float deltaTime = _time.FixedDeltaTime();
        SystemTurns(FramePhase::SystemFixedStep, [deltaTime](EngineSystem& system) { system.FixedStep(deltaTime); });
        _time.EndFixedStep();
    }
}

void Engine::Destroy(Object* object, float delaySeconds) {
    if (object == nullptr) {
        return;
    }
    if (delaySeconds > 0.0f) {
        // Stored as a handle, since the object may be destroyed by other means before its time
        // comes.
        _delayedDestroys.push_back({object->Handle(), _time.GameTime() + delaySeconds});
        return;
    }
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        if (gameObject->_destroyQueued) {
            return;
        }
        // The flag keeps an object from being queued twice when several callers destroy it in one
        // frame.
        gameObject->_destroyQueued = true;
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        if (component->_destroyQueued) {
            return;
        }
        component->_destroyQueued = true;
    }
    _destroyQueue.push_back(object->Handle());
}

void Engine::ProcessDestroys() {
    const double now = _time.GameTime();
    for (size_t i = 0; i < _delayedDestroys.size();) {
        // The small tolerance absorbs rounding in summed frame times. A 0.5 s delay asked for at
        // game time 2.0 is due at 2.5, and a frame at 2.4999995 already counts.
        if (_delayedDestroys[i].time <= now + 1e-6) {
            Destroy(Object::Resolve(_delayedDestroys[i].handle));
            // The last entry fills the gap and i stays put, so the moved entry is checked next.
            // Delayed destroys therefore do not keep their order.
            _delayedDestroys[i] = _delayedDestroys.back();
            _delayedDestroys.pop_back();
        } else {
            ++i;
        }
    }
    // OnDestroy may destroy more; those go in this same pass.
    for (size_t i = 0; i < _destroyQueue.size(); ++i) {
        Object* object = Object::Resolve(_destroyQueue[i]);
        // The object may already be gone, for example a child queued after its parent and
        // destroyed with the parent's subtree.
        if (object == nullptr) {
            continue;
        }
        if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
            Lifecycle::DestroyObject(*gameObject);
        } else if (auto* component = dynamic_cast<Component*>(object)) {
            Lifecycle::DestroyComponent(*component);
        }
    }
    _destroyQueue.clear();
}

void Engine::NotifySceneUnloading(Scene& scene) {
    for (EngineSystem* system : _systems) {
        system->OnSceneUnloading(scene);
    }
}

}  // namespace engine
