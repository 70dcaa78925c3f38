#pragma once

#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/FrameClock.h"
#include "engine/core/FrameProfiler.h"
#include "engine/core/HookLists.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/store/KeyValueStore.h"

namespace engine {

// The engine of one run: time, the loaded scenes, the per-frame hooks, routines, deferred
// destroys and the engine parts (systems) that take their turns in the frame. Tick() runs one
// frame in the order written down in docs/frame-order.md; the app and the tests both drive it.
// One engine exists at a time; Current() reaches it from code that has no component at hand, and
// it is the only global: the engine's parts are reached through it (System<T>()).
class Engine {
public:
    // Headless runs pass a FixedFrameClock; null means a fixed 1/60 s clock.
    explicit Engine(std::unique_ptr<FrameClock> clock = nullptr);
    ~Engine();

    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool Exists();
    // Numbers the engines made in this process, from 1: state kept for "the whole run" (saved
    // values loaded once) compares it to know a new run has begun.
    uint64_t Serial() const { return _serial; }

    void Tick();

    Time& GetTime() { return _time; }
    const Time& GetTime() const { return _time; }
    SceneManager& Scenes() { return _scenes; }
    RoutineScheduler& Routines() { return _routines; }
    HookLists& Hooks() { return _hooks; }
    // The saved-progress store. It starts closed (reads give defaults, writes are dropped) until
    // OpenStore; every write is traced as a "Store"/"Write" line.
    KeyValueStore& Store() { return _store; }
    // The game's random numbers: one seeded generator for the run, so that a run started with the
    // same seed and the same input plays out the same way.
    Random& Rng() { return _random; }

    // Asks the app to stop after the current frame (the game's own "quit").
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }
    // Opens the store at `path` (KeyValueStore::DefaultPath() for the player's data folder);
    // false when it fell back to memory, in which case it still works for this run.
    bool OpenStore(const std::string& path);

    // Systems take their turns in the order added; the engine does not own them, and each must
    // be removed (or outlive the engine). At most one system of each type is added at a time;
    // systems add themselves when made with an engine and remove themselves when destroyed.
    template <typename T>
    void AddSystem(T& system) {
        AddSystem(system, detail::SystemSlot<T>());
    }
    template <typename T>
    void RemoveSystem(T& system) {
        RemoveSystem(system, detail::SystemSlot<T>());
    }

    // The added system of type T, or null when none is: an index into a small table, cheap
    // enough for every frame.
    template <typename T>
    T* System() const {
        static_assert(std::is_base_of_v<EngineSystem, T>, "engine systems derive from EngineSystem");
        const size_t slot = detail::SystemSlot<T>();
        return slot < _systemsByType.size() ? static_cast<T*>(_systemsByType[slot]) : nullptr;
    }
    // The running engine's system of type T; null when no engine runs or it has none. For code
    // with no component (and so no engine) at hand.
    template <typename T>
    static T* CurrentSystem() {
        const Engine* engine = CurrentOrNull();
        return engine != nullptr ? engine->System<T>() : nullptr;
    }

    // Deferred removal: the object stays until the end of this frame (or, with a delay, of the
    // first frame at least `delaySeconds` of game time later). A GameObject goes with its subtree.
    void Destroy(Object* object, float delaySeconds = 0.0f);

    // Told of each turn of every frame from now on (null: none); not owned.
    void SetProfiler(FrameProfiler* profiler) { _profiler = profiler; }
    // Runs `work`, which a system's turn hands to the game (the contact hooks at the end of the
    // physics step), as a turn of its own: a profiler counts the game's hooks apart from the
    // system. The system's turn goes on after it.
    template <typename Work>
    void HandOffTurn(FramePhase phase, Work&& work) {
        if (_profiler == nullptr || !_inSystemTurn) {
            work();
            return;
        }
        _profiler->Leave();
        _profiler->Enter(phase, nullptr);
        work();
        _profiler->Leave();
        _profiler->Enter(_turnPhase, _turnSystem);
    }

    // Engine side.
    void NotifySceneUnloading(Scene& scene);

private:
    struct DelayedDestroy {
        ObjectHandle handle;
        double time;
    };

    static Engine* CurrentOrNull();
    void AddSystem(EngineSystem& system, size_t slot);
    void RemoveSystem(EngineSystem& system, size_t slot);
    void RunFixedSteps(int steps);
    // Runs `work` as one turn, telling the profiler when there is one.
    template <typename Work>
    void Turn(FramePhase phase, const EngineSystem* system, Work&& work) {
        if (_profiler == nullptr) {
            work();
            return;
        }
        _profiler->Enter(phase, system);
        work();
        _profiler->Leave();
    }
    template <typename Work>
    void SystemTurns(FramePhase phase, Work&& work) {
        for (EngineSystem* system : _systems) {
            _turnPhase = phase;
            _turnSystem = system;
            _inSystemTurn = true;
            Turn(phase, system, [&work, system] { work(*system); });
            _inSystemTurn = false;
        }
    }
    void ProcessDestroys();

    // Declared before the scenes: scenes are torn down first, and their components unhook
    // themselves from these on the way out.
    uint64_t _serial;
    Time _time;
    HookLists _hooks;
    RoutineScheduler _routines{_time};
    std::unique_ptr<FrameClock> _clock;
    KeyValueStore _store;
    Random _random;
    bool _quitRequested = false;
    FrameProfiler* _profiler = nullptr;
    // The system turn under way, for HandOffTurn.
    FramePhase _turnPhase = FramePhase::SceneLoad;
    const EngineSystem* _turnSystem = nullptr;
    bool _inSystemTurn = false;
    std::vector<EngineSystem*> _systems;
    // Indexed by detail::SystemSlot; null where no system of that type is added.
    std::vector<EngineSystem*> _systemsByType;
    std::vector<ObjectHandle> _destroyQueue;
    std::vector<DelayedDestroy> _delayedDestroys;
    SceneManager _scenes{*this};
};

}  // namespace engine
