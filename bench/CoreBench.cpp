// Frame cost of the engine core: per-frame hooks, routines, events, and heap allocations per
// frame in steady play.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObjects.h"


namespace {

using namespace engine;

// The summary in main spells this number out in its text, so the two must change together.
constexpr int COMPONENTS = 10000;

// Per-frame work small enough that the dispatch itself is what is measured.
class Spinner : public Component {
    QUIVER_COMPONENT(Spinner)

public:
    int turns = 0;

protected:
    void Update() override { ++turns; }
};

// Overrides no per-frame hook, so a frame full of these shows what components cost by merely being
// there. The event benchmark uses the value as its target.
class Idle : public Component {
    QUIVER_COMPONENT(Idle)

public:
    int value = 0;
};

// The same work through a plain virtual call on a vector, the least a hook dispatch can cost.
struct RawBase {
    virtual ~RawBase() = default;
    virtual void Update() = 0;
};
struct RawSpinner : RawBase {
    int turns = 0;
    void Update() override { ++turns; }
};

// Gives each component an object of its own, then ticks once so that the components' first frame
// stays outside the timed loop.
template <typename T>
void Populate(Engine& engine, int count) {
    Scene& scene = engine.Scenes().ActiveScene();
    for (int i = 0; i < count; ++i) {
        scene.CreateGameObject("object").AddComponent<T>();
    }
    engine.Tick();
}

void BM_FrameWithHookedComponents(benchmark::State& state) {
    Engine engine;
    Populate<Spinner>(engine, COMPONENTS);
    for (auto _ : state) {
        engine.Tick();
    }
    // Rate divides the count by the elapsed time and invert turns that over, which leaves seconds
    // per component: 10 iterations in 0.2 ms are 100,000 updates, or 2e-9. The reporter stores
    // this value in seconds.
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * COMPONENTS,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithHookedComponents)->Unit(benchmark::kMicrosecond);

void BM_FrameWithUnhookedComponents(benchmark::State& state) {
    Engine engine;
    Populate<Idle>(engine, COMPONENTS);
    for (auto _ : state) {
        engine.Tick();
    }
}
BENCHMARK(BM_FrameWithUnhookedComponents)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
    Engine engine;
    for (auto _ : state) {
        engine.Tick();
    }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_RawVirtualCalls(benchmark::State& state) {
    std::vector<std::unique_ptr<RawBase>> objects;
    // The loop walks plain pointers, while the other vector only keeps the objects alive.
    std::vector<RawBase*> list;
    for (int i = 0; i < COMPONENTS; ++i) {
        objects.push_back(std::make_unique<RawSpinner>());
        list.push_back(objects.back().get());
    }
    for (auto _ : state) {
        for (RawBase* object : list) {
            object->Update();
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RawVirtualCalls)->Unit(benchmark::kMicrosecond);

class Waiter : public Component {
    QUIVER_COMPONENT(Waiter)

public:
    // Never finishes, so each one started adds one resume to every frame.
    Routine EveryFrame() {
        for (;;) {
            co_await WaitNextFrame();
        }
    }
    // Waits so long that it stays pending throughout a normal run, which shows what a sleeping
    // routine costs.
    Routine Long() {
        for (;;) {
            co_await WaitGameSeconds(1000.0);
        }
    }
    // The short wait runs out again and again, so the loop keeps going through the path that ends
    // one wait and begins the next.
    Routine RealTime() {
        for (;;) {
            co_await WaitRealSeconds(0.05);
        }
    }
    // Nothing here sets the flag, so the condition stays false and the routine keeps waiting on
    // it.
    Routine Until() {
        co_await WaitUntil([this] { return done; });
    }
    bool done = false;
};

void BM_RoutinesResumedPerFrame(benchmark::State& state) {
    Engine engine;
    // The count comes from Arg below, which also puts "/1000" at the end of the name that main
    // looks up.
    const int routines = static_cast<int>(state.range(0));
    Waiter& waiter = engine.Scenes().ActiveScene().CreateGameObject("waiter").AddComponent<Waiter>();
    for (int i = 0; i < routines; ++i) {
        waiter.StartRoutine(waiter.EveryFrame());
    }
    // Runs the first tick with the new routines before timing starts.
    engine.Tick();
    for (auto _ : state) {
        engine.Tick();
    }
    state.counters["ns_per_resume"] = benchmark::Counter(static_cast<double>(state.iterations()) * routines,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutinesResumedPerFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// 1,000 routines of every kind waiting, plus hooked components: heap allocations per frame.
void BM_AllocationsPerFrameWhileRoutinesWait(benchmark::State& state) {
    Engine engine;
    Populate<Spinner>(engine, 1000);
    Waiter& waiter = engine.Scenes().ActiveScene().CreateGameObject("waiter").AddComponent<Waiter>();
    // Four routines a round make 1,000 in all, a quarter of each kind.
    for (int i = 0; i < 250; ++i) {
        waiter.StartRoutine(waiter.EveryFrame());
        waiter.StartRoutine(waiter.Long());
        waiter.StartRoutine(waiter.RealTime());
        waiter.StartRoutine(waiter.Until());
    }
    // Ten ticks let the components and routines get past their first frames, so that the count
    // read next covers steady play only.
    for (int i = 0; i < 10; ++i) {
        engine.Tick();
    }
    const uint64_t before = bench::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        engine.Tick();
        ++frames;
    }
    const uint64_t allocations = bench::AllocationCount() - before;
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    // Reported so that a reader can see the routines were still waiting at the end; had they
    // finished, a low allocation figure would mean little.
    state.counters["waiting_routines"] = static_cast<double>(engine.Routines().RunningCount());
}
BENCHMARK(BM_AllocationsPerFrameWhileRoutinesWait)->Unit(benchmark::kMicrosecond);

struct Listener {
    int calls = 0;
    void OnHit(int damage) { calls += damage; }
};

void BM_EventRaiseTenSubscribers(benchmark::State& state) {
    Event<int> event;
    // A fixed array keeps the listeners at the same addresses while the event holds pointers to
    // them.
    Listener listeners[10];
    for (Listener& listener : listeners) {
        // Names the method as a template argument, whereas the component benchmark below passes a
        // lambda, so the two forms of subscription are timed apart.
        event.Subscribe<&Listener::OnHit>(&listener);
    }
    for (auto _ : state) {
        event.Raise(1);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EventRaiseTenSubscribers);

void BM_EventRaiseComponentSubscribers(benchmark::State& state) {
    // Declared before the event, so the event is destroyed first and the components it refers to
    // outlive it.
    Engine engine;
    Event<int> event;
    std::vector<Idle*> idles;
    for (int i = 0; i < 10; ++i) {
        Idle& idle = engine.Scenes().ActiveScene().CreateGameObject("idle").AddComponent<Idle>();
        event.Subscribe(&idle, [&idle](int value) { idle.value += value; });
    }
    for (auto _ : state) {
        event.Raise(1);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EventRaiseComponentSubscribers);

// The floor for raising an event: the call itself with no one to notify.
void BM_EventRaiseNoSubscribers(benchmark::State& state) {
    Event<int> event;
    for (auto _ : state) {
        event.Raise(1);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EventRaiseNoSubscribers);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetQuiet(true);
    return bench::RunAndSummarise(argc, argv, [](const bench::RecordingReporter& results) {
        const double hooked = results.Nanoseconds("BM_FrameWithHookedComponents");
        const double unhooked = results.Nanoseconds("BM_FrameWithUnhookedComponents");
        const double empty = results.Nanoseconds("BM_EmptyFrame");
        const double raw = results.Nanoseconds("BM_RawVirtualCalls");
        // All four must have run, since a missing one reads as -1 and would spoil the differences.
        if (hooked > 0 && unhooked > 0 && empty > 0 && raw > 0) {
            // With 30,000 ns hooked and 10,000 ns empty, this gives 20,000 / 10,000 = 2 ns for
            // each component.
            const double perHooked = (hooked - empty) / COMPONENTS;
            std::printf("per-frame hook: %.2f ns per hooked component (raw virtual call %.2f ns, ratio %.2f)\n",
                        perHooked, raw / COMPONENTS, perHooked / (raw / COMPONENTS));
            std::printf("10,000 components without per-frame hooks: %.2f us per frame over an empty frame\n",
                        (unhooked - empty) / 1000.0);
        }
        const double resumes = results.Counter("BM_RoutinesResumedPerFrame/1000", "ns_per_resume");
        if (resumes > 0) {
            // The counter holds seconds, hence the factor to nanoseconds.
            std::printf("routines: %.2f ns per resumed routine (1,000 per frame)\n", resumes * 1e9);
        }
        const double allocations = results.Counter("BM_AllocationsPerFrameWhileRoutinesWait", "allocations_per_frame");
        // Zero is a valid result here and the one hoped for, so only the -1 of a benchmark that
        // did not run is turned away.
        if (allocations >= 0) {
            std::printf("heap allocations per frame with 1,000 waiting routines: %.3f (target 0)\n", allocations);
        }
    });
}
