// The heaviest moment of a level, headless, on one thread: 30 soldiers of the shipped template
// fighting (running over the navigation mesh to their spots, turning, shooting pooled bullets),
// 20 of the hero's arrows in flight, 8 ragdolls falling and bursting, the hero aiming with a held,
// sweeping finger. The wave is kept at that size: dead soldiers are replaced by fresh copies of
// their template, and those copies are part of the frame (their time and their allocations).
//
// Prints the mean and 99th-percentile frame time, heap allocations per frame (C++, Bullet's and
// Detour's allocators), the frame's time split by engine part, and the frame against the same
// work done with the libraries alone, measured paired (see RawWave).
//
// Profile the measured frames only:
//   valgrind --tool=callgrind --toggle-collect='*StressFrame*' build/release/bench/StressBench
//       --benchmark_filter=BM_StressWave/
// and the call sites of their allocations:
//   QUIVER_ALLOCATION_SITES=20 build/release/bench/StressBench --benchmark_filter=BM_StressWave/

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <btBulletDynamicsCommon.h>
#include <glm/geometric.hpp>

#include "app/GameSession.h"
#include "bench/BenchSupport.h"
#include "bench/support/RawWave.h"
#include "bench/support/ShippedGame.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/content/Content.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Rotation.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/GameDisplay.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/enemies/Bullet.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/Weapon.h"
#include "game/player/Player.h"
#include "game/player/PlayerShoot.h"
#include "game/projectiles/Arrow.h"
#include "game/services/MyPoliciesManager.h"

namespace {

const std::filesystem::path SOURCE = QUIVER_SOURCE_DIR;
constexpr const char* ARENA = "stress/StressWave.json";
constexpr const char* SOLDIER = "templates/enemies/Soldier.json";
constexpr const char* ARROW = "templates/arrows/CommonArrow.json";
constexpr int SOLDIERS = 30;
constexpr int ARROWS = 20;
constexpr int RAGDOLLS = 8;
// Ten seconds of play before the measured frames: long enough for the wave to have reached its
// busiest moments once (as many ragdolls falling, bursts burning and routines running as it ever
// has), so that the measured frames are steady play, where storage is only reused.
constexpr int WARM_UP = 600;
constexpr int MEASURED = 600;

// Where soldiers come in, where they run to, and where arrows fall: the yard before the hero,
// who stands at the origin looking along +Z.
constexpr float SPAWN_NEAR = 26.0f;
constexpr float SPAWN_FAR = 34.0f;
constexpr float SPOT_NEAR = 12.0f;
constexpr float SPOT_FAR = 23.0f;
constexpr float HALF_WIDTH = 12.0f;

// The game on the shipped content, headless, started on the arena, with consent given.
class Arena {
public:
    Arena() {
        _store = bench::FreshStore("stress");
        session = bench::StartShippedSession(SOURCE, _store);
        engine::KeyValueStore& store = session->Engine().Store();
        store.SetInt(MyPoliciesManager::PRIVACY_KEY, 1);
        store.SetInt(MyPoliciesManager::TERMS_KEY, 1);
        session->Engine().Scenes().SetSceneLoader([this](engine::Scene& into, const std::string& path, std::string& error) {
            const bool ours = path.rfind("stress/", 0) == 0;
            std::ifstream file(ours ? SOURCE / "bench/content" / path.substr(7) : SOURCE / "content" / path);
            std::stringstream text;
            text << file.rdbuf();
            engine::ContentErrors problems;
            const bool loaded = session->Content().LoadSceneText(into, path, text.str(), problems);
            error = problems.Format();
            return loaded;
        });
        // The arena's mesh is built in the run, beside the store, not cached in the content.
        session->Engine().System<engine::NavigationSystem>()->SetCacheFolder(_store.parent_path() / "quiver-stress-mesh");
        display = engine::GameDisplay::CreateHeadless(session->Engine());
        std::string error;
        display->LoadInputTimeline((SOURCE / "bench/content/StressAim.json").string(), error);
        session->Engine().Scenes().LoadScene(ARENA);
        // The load happens in the next frame; the wave's own objects go into the loaded scene.
        Tick();
        Tick();
    }
    ~Arena() {
        display.reset();
        session.reset();
        bench::RemoveStore(_store);
    }
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    engine::Engine& Engine() { return session->Engine(); }
    void Tick() {
        session->Engine().Tick();
        display->EndFrame();
    }
    engine::GameObject* Template(const char* path) {
        engine::ContentErrors errors;
        std::string error;
        return session->Content().Templates().Get(path, errors, error);
    }

    std::unique_ptr<quiver::GameSession> session;
    std::unique_ptr<engine::GameDisplay> display;

private:
    std::filesystem::path _store;
};

// Sets a reference field of a component by its designer name, as content would.
void SetReference(engine::Component& component, std::string_view field, engine::Object* target) {
    const engine::ComponentType& type = component.Type();
    const engine::Field* found = type.FindField(field);
    if (found != nullptr) {
        found->type->setRef(found->Address(type.FieldOwner(component)), target);
    }
}

// Keeps the wave at its size before each frame: soldiers replaced, ragdolls dropped, arrows fired.
class StressWave {
public:
    explicit StressWave(Arena& arena) : _arena(arena) {
        _soldier = arena.Template(SOLDIER);
        _arrow = arena.Template(ARROW);
        _staging = &engine::CreateGameObject("Stress Staging");
        _staging->SetActive(false);
        for (int index = 0; index < SOLDIERS + RAGDOLLS; ++index) {
            _spots.push_back(&engine::CreateGameObject("Stress Spot " + std::to_string(index)));
        }
        _living.reserve(SOLDIERS + RAGDOLLS);
        _dying.reserve(4 * SOLDIERS);
        _arrows.reserve(4 * ARROWS);
    }

    bool Ready() const { return _soldier != nullptr && _arrow != nullptr && Player::Existing() != nullptr; }

    void Keep() {
        Sort();
        while (static_cast<int>(_living.size()) < SOLDIERS) {
            Spawn();
        }
        int falling = 0;
        for (const Soldier& soldier : _dying) {
            falling += soldier.enemy.Get() != nullptr && soldier.enemy->GetGameObject().ActiveInHierarchy() ? 1 : 0;
        }
        // One at a time, so that the falls are spread out rather than all at once.
        if (falling < RAGDOLLS && _arena.Engine().GetTime().FrameCount() % 3 == 0) {
            Drop();
        }
        Fire();
    }

    // What the wave holds now, summed into `census`: the benchmark shows the wave it timed.
    struct Census {
        double living = 0, running = 0, falling = 0, arrows = 0, bullets = 0, heroReady = 0;
        int samples = 0;
    };
    void Count(Census& census) {
        ++census.samples;
        for (const Soldier& soldier : _living) {
            census.living += soldier.enemy.Get() != nullptr ? 1 : 0;
            const engine::NavMeshAgent* agent = soldier.enemy.Get() != nullptr ? soldier.enemy->Agent() : nullptr;
            census.running += agent != nullptr && agent->Enabled() ? 1 : 0;
        }
        for (const Soldier& soldier : _dying) {
            census.falling += soldier.enemy.Get() != nullptr && soldier.enemy->GetGameObject().ActiveInHierarchy() ? 1 : 0;
        }
        for (const engine::Ref<Arrow>& arrow : _arrows) {
            census.arrows += arrow.Get() != nullptr && !arrow->FlyEnded() ? 1 : 0;
        }
        std::vector<Bullet*> bullets;
        _arena.Engine().Scenes().FindObjectsOfType(bullets);
        for (const Bullet* bullet : bullets) {
            census.bullets += bullet->FlyEnded() ? 0 : 1;
        }
        const Player* hero = Player::Existing();
        census.heroReady += hero != nullptr && hero->ReadyToShoot() ? 1 : 0;
    }

    int Living() const { return static_cast<int>(_living.size()); }
    int Spawned() const { return _spawned; }

private:
    // A soldier and the gun he drops when he dies, which leaves his hierarchy for the scene's root.
    struct Soldier {
        engine::Ref<Enemy> enemy;
        engine::Ref<engine::GameObject> weapon;
    };

    float Random(float low, float high) { return _arena.Engine().Rng().Range(low, high); }

    // Moves the dead to the dying, and destroys the dying whose burst is over (they are switched
    // off then) with their dropped guns, as a level would destroy them with their wave.
    void Sort() {
        for (size_t index = 0; index < _living.size();) {
            Enemy* enemy = _living[index].enemy.Get();
            if (enemy == nullptr || enemy->IsDead()) {
                _dying.push_back(_living[index]);
                _living[index] = _living.back();
                _living.pop_back();
            } else {
                ++index;
            }
        }
        for (size_t index = 0; index < _dying.size();) {
            Enemy* enemy = _dying[index].enemy.Get();
            if (enemy == nullptr || !enemy->GetGameObject().ActiveInHierarchy()) {
                if (enemy != nullptr) {
                    engine::Destroy(&enemy->GetGameObject());
                }
                if (engine::GameObject* weapon = _dying[index].weapon.Get()) {
                    engine::Destroy(weapon);
                }
                _dying[index] = _dying.back();
                _dying.pop_back();
            } else {
                ++index;
            }
        }
    }

    void Spawn() {
        const glm::vec3 start(Random(-HALF_WIDTH, HALF_WIDTH), 0.0f, Random(SPAWN_NEAR, SPAWN_FAR));
        engine::GameObject& spot = *_spots[static_cast<size_t>(_spawned) % _spots.size()];
        spot.GetTransform().SetPosition({Random(-HALF_WIDTH, HALF_WIDTH), 0.0f, Random(SPOT_NEAR, SPOT_FAR)});
        // Copied under a switched-off parent, so that its fight spot is set before it wakes.
        engine::GameObject& copy = engine::Instantiate(*_soldier, start, engine::rotation::LookRotation({0, 0, -1}),
                                                       &_staging->GetTransform());
        Enemy* enemy = copy.GetComponent<Enemy>();
        SetReference(*enemy, "_fightPositionTransform", &spot.GetTransform());
        copy.GetTransform().SetParent(nullptr, true);
        enemy->StartAggro();
        const Weapon* weapon = copy.GetComponentInChildren<Weapon>(true);
        _living.push_back({enemy, weapon != nullptr ? &weapon->GetGameObject() : nullptr});
        ++_spawned;
    }

    // A shot in the head: the soldier drops as a ragdoll and bursts once the fall has ended.
    void Drop() {
        for (const Soldier& soldier : _living) {
            Enemy* enemy = soldier.enemy.Get();
            if (enemy != nullptr && !enemy->IsDead() && enemy->EnemyBodyComp() != nullptr) {
                enemy->EnemyBodyComp()->LosePart(EnemyPartType::Head);
                return;
            }
        }
    }

    void Fire() {
        std::erase_if(_arrows, [](const engine::Ref<Arrow>& arrow) { return arrow.Get() == nullptr || arrow->FlyEnded(); });
        const Player* hero = Player::Existing();
        const PlayerShoot* bow = hero != nullptr ? hero->GetComponent<PlayerShoot>() : nullptr;
        const float speed = bow != nullptr ? bow->BulletSpeed() : 30.0f;
        const glm::vec3 from = (hero != nullptr ? hero->GetTransform().Position() : glm::vec3(0.0f)) + glm::vec3(0, 1.5f, 0.6f);
        // At most two a frame: a steady stream rather than volleys.
        for (int shot = 0; shot < 2 && static_cast<int>(_arrows.size()) < ARROWS; ++shot) {
            const glm::vec3 target(Random(-HALF_WIDTH, HALF_WIDTH), Random(0.2f, 1.8f), Random(SPOT_NEAR, SPAWN_FAR + 6.0f));
            engine::GameObject& copy = engine::Instantiate(*_arrow, from, engine::rotation::LookRotation(target - from));
            Arrow* arrow = copy.GetComponent<Arrow>();
            arrow->StartFly(target, glm::length(target - from) + 10.0f, speed);
            _arrows.emplace_back(arrow);
        }
    }

    Arena& _arena;
    engine::GameObject* _soldier = nullptr;
    engine::GameObject* _arrow = nullptr;
    engine::GameObject* _staging = nullptr;
    std::vector<engine::GameObject*> _spots;
    std::vector<Soldier> _living;
    std::vector<Soldier> _dying;
    std::vector<engine::Ref<Arrow>> _arrows;
    int _spawned = 0;
};

// The parts of the engine a frame's time is split into.
enum Part { PHYSICS, NAVIGATION, ANIMATION, ROUTINES, HOOKS, PARTICLES, UI, TWEENS_CAMERA, DESTROYS, WAVE, OTHER, PARTS };
constexpr std::array<const char*, PARTS> PART_NAMES{
    "physics", "navigation", "animation", "routines", "game hooks", "particles and trails",
    "UI", "tweens and camera", "deferred destroys", "wave upkeep (spawns, arrows)", "other"};

class SystemTimes final : public engine::FrameProfiler {
public:
    explicit SystemTimes(engine::Engine& engine)
        : _physics(engine.System<engine::PhysicsWorld>()), _ui(engine.System<engine::UiSystem>()) {}

    void Enter(engine::FramePhase phase, const engine::EngineSystem* system) override {
        _part = PartOf(phase, system);
        _start = Clock::now();
    }
    void Leave() override { Add(_part, Clock::now() - _start); }
    void Add(Part part, std::chrono::steady_clock::duration time) {
        nanoseconds[part] += std::chrono::duration<double, std::nano>(time).count();
    }

    std::array<double, PARTS> nanoseconds{};

private:
    using Clock = std::chrono::steady_clock;

    Part PartOf(engine::FramePhase phase, const engine::EngineSystem* system) const {
        using engine::FramePhase;
        switch (phase) {
            case FramePhase::SystemFixedStep: return system == _physics ? PHYSICS : OTHER;
            case FramePhase::SystemNavigationStep: return NAVIGATION;
            case FramePhase::SystemAnimationStep: return ANIMATION;
            case FramePhase::FixedRoutines:
            case FramePhase::FrameRoutines:
            case FramePhase::EndOfFrameRoutines: return ROUTINES;
            case FramePhase::Starts:
            case FramePhase::FixedHooks:
            case FramePhase::UpdateHooks:
            case FramePhase::LateHooks:
            case FramePhase::ContactHooks: return HOOKS;
            case FramePhase::SystemRender: return system == _ui ? UI : PARTICLES;
            case FramePhase::SystemUiEvents: return UI;
            case FramePhase::SystemTweenStep:
            case FramePhase::SystemCameraStep: return TWEENS_CAMERA;
            case FramePhase::Destroys: return DESTROYS;
            default: return OTHER;
        }
    }

    const engine::EngineSystem* _physics;
    const engine::EngineSystem* _ui;
    Part _part = OTHER;
    Clock::time_point _start;
};

// The arena with its wave running and warmed up.
struct Running {
    Running() : wave(arena) {
        // A level's enemies are in its scene as it loads, and the load sets storage aside for
        // them and their like; the arena's wave comes in the first frame after its load, so its
        // storage is set aside then, as a level's load would.
        Frame();
        engine::ObjectPool::Reserve(engine::ObjectPool::LOAD_HEADROOM);
        for (int frame = 1; frame < WARM_UP; ++frame) {
            Frame();
        }
    }
    void Frame() {
        if (wave.Ready()) {
            wave.Keep();
        }
        arena.Tick();
    }
    Arena arena;
    StressWave wave;
};

// One measured frame, kept out of line so that a profiler can collect only these.
[[gnu::noinline]] void StressFrame(Running& running) {
    running.Frame();
}

double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())));
    return values[index];
}

struct Figures {
    double meanMicroseconds = 0.0;
    double p99Microseconds = 0.0;
    double allocationsPerFrame = 0.0;
    std::array<double, PARTS> partMicroseconds{};
    int living = 0;
    int spawned = 0;
    int objectsBefore = 0;  // Bullet's objects as the measured frames start and end: the wave holds steady.
    int objectsAfter = 0;
    StressWave::Census census;
};
Figures g_figures;

// QUIVER_ALLOCATION_SITES=<count> prints the most frequent call sites of the measured frames'
// allocations (recording them slows those frames: take times from a run without it).
size_t AllocationSitesWanted() {
    const char* wanted = std::getenv("QUIVER_ALLOCATION_SITES");
    return wanted != nullptr ? static_cast<size_t>(std::max(0, std::atoi(wanted))) : 0;
}

// The measured frames, then as many again with the split by engine part (timing each turn costs
// a little, so the split is taken apart from the frame times).
void BM_StressWave(benchmark::State& state) {
    Running running;
    std::vector<double> frames;
    frames.reserve(MEASURED);
    const int spawnedBefore = running.wave.Spawned();
    const double fixedBefore = running.arena.Engine().GetTime().FixedTime();
    const engine::PhysicsWorld& physics = *running.arena.Engine().System<engine::PhysicsWorld>();
    g_figures.objectsBefore = physics.BulletWorld().getNumCollisionObjects();
    const uint64_t before = bench::AllocationCount();
    bench::RecordAllocationSites(AllocationSitesWanted() > 0);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        StressFrame(running);
        frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    bench::RecordAllocationSites(false);
    g_figures.objectsAfter = physics.BulletWorld().getNumCollisionObjects();
    const uint64_t allocations = bench::AllocationCount() - before;
    const double fixedSteps = (running.arena.Engine().GetTime().FixedTime() - fixedBefore) / engine::Time::FIXED_DELTA;
    const int spawned = running.wave.Spawned() - spawnedBefore;

    SystemTimes times(running.arena.Engine());
    running.arena.Engine().SetProfiler(&times);
    for (int frame = 0; frame < MEASURED; ++frame) {
        const auto start = std::chrono::steady_clock::now();
        running.wave.Keep();
        times.Add(WAVE, std::chrono::steady_clock::now() - start);
        running.arena.Tick();
        if (frame % 10 == 0) {
            running.wave.Count(g_figures.census);
        }
    }
    running.arena.Engine().SetProfiler(nullptr);

    g_figures.meanMicroseconds = std::accumulate(frames.begin(), frames.end(), 0.0) / static_cast<double>(frames.size());
    g_figures.p99Microseconds = Percentile(frames, 0.99);
    g_figures.allocationsPerFrame = static_cast<double>(allocations) / static_cast<double>(frames.size());
    for (int part = 0; part < PARTS; ++part) {
        g_figures.partMicroseconds[part] = times.nanoseconds[part] / 1e3 / MEASURED;
    }
    g_figures.living = running.wave.Living();
    g_figures.spawned = spawned;
    state.counters["mean_us"] = g_figures.meanMicroseconds;
    state.counters["p99_us"] = g_figures.p99Microseconds;
    state.counters["allocations_per_frame"] = g_figures.allocationsPerFrame;
    state.counters["soldiers_spawned"] = spawned;
    // The headless clock gives every frame one fixed step: frames of different runs do the same work.
    state.counters["fixed_steps_per_frame"] = fixedSteps / static_cast<double>(frames.size());
}
BENCHMARK(BM_StressWave)->Iterations(MEASURED)->Unit(benchmark::kMicrosecond);

// Blocks of the game's frames against blocks of the same world stepped by the libraries alone.
void BM_StressWavePaired(benchmark::State& state) {
    Running running;
    engine::Engine& engine = running.arena.Engine();
    bench::RawWave raw(*engine.System<engine::PhysicsWorld>(), *engine.System<engine::NavigationSystem>());
    bench::RawWave::Split split;
    for (auto _ : state) {
        const bench::PairedResult result =
            raw.MeasurePaired(30, 10, [&running] { running.Frame(); }, split);
        bench::ReportPaired(state, result);
        state.counters["raw_physics_us"] = split.physicsMicroseconds;
        state.counters["raw_crowd_us"] = split.crowdMicroseconds;
        state.counters["raw_queries_us"] = split.queryMicroseconds;
        state.counters["queries_per_frame"] = split.queriesPerFrame;
        state.counters["physics_ratio"] = split.physicsRatio;
        state.counters["own_bullet_step_us"] = split.ownBulletStepMicroseconds;
        state.counters["own_step_ratio"] = split.ownStepRatio;
        std::printf("Worlds at the end of the last raw block, ours / raw: %d / %d objects, %d / %d joints, %d / %d pairs, "
                    "%d / %d manifolds, %d / %d agents\n",
                    split.engineObjects, split.rawObjects, split.engineConstraints, split.rawConstraints,
                    split.enginePairs, split.rawPairs, split.engineManifolds, split.rawManifolds, split.engineAgents,
                    split.rawAgents);
        state.counters["own_bullet_step_us"] = split.ownBulletStepMicroseconds;
        state.counters["own_step_ratio"] = split.ownStepRatio;
        state.counters["navigation_ratio"] = split.navigationRatio;
        state.counters["engine_physics_us"] = split.enginePhysicsMicroseconds;
        state.counters["engine_navigation_us"] = split.engineNavigationMicroseconds;
    }
}
BENCHMARK(BM_StressWavePaired)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunAndSummarise(argc, argv, [](const bench::RecordingReporter& results) {
        const std::string wave = "BM_StressWave/iterations:" + std::to_string(MEASURED);
        if (results.Ran(wave)) {
            std::printf("Stress wave (%d soldiers, %d arrows, %d ragdolls; %d frames after %d): mean %.1f us, "
                        "p99 %.1f us (targets 1000 and 2000 us); %.2f heap allocations a frame (%lld in all); "
                        "%d soldiers replaced; %.2f physics steps a frame\n",
                        SOLDIERS, ARROWS, RAGDOLLS, MEASURED, WARM_UP, results.Counter(wave, "mean_us"),
                        results.Counter(wave, "p99_us"), results.Counter(wave, "allocations_per_frame"),
                        std::llround(results.Counter(wave, "allocations_per_frame") * MEASURED), static_cast<int>(results.Counter(wave, "soldiers_spawned")),
                        results.Counter(wave, "fixed_steps_per_frame"));
            const StressWave::Census& census = g_figures.census;
            const double samples = std::max(census.samples, 1);
            std::printf("On average: %.1f soldiers alive, %.1f of them running, %.1f falling; %.1f arrows and %.1f bullets "
                        "in flight; the hero ready to shoot %.0f %% of the time\n",
                        census.living / samples, census.running / samples, census.falling / samples,
                        census.arrows / samples, census.bullets / samples, 100.0 * census.heroReady / samples);
            std::printf("Physics world: %d objects as the measured frames start, %d as they end\n", g_figures.objectsBefore,
                        g_figures.objectsAfter);
            double total = 0.0;
            for (const double part : g_figures.partMicroseconds) {
                total += part;
            }
            std::printf("Split of a frame (%.1f us with the split's timing):\n", total);
            for (int part = 0; part < PARTS; ++part) {
                std::printf("  %-30s %8.1f us  %5.1f %%\n", PART_NAMES[part], g_figures.partMicroseconds[part],
                            100.0 * g_figures.partMicroseconds[part] / total);
            }
        }
        if (results.Ran(wave) && AllocationSitesWanted() > 0) {
            bench::PrintAllocationSites(AllocationSitesWanted(), MEASURED);
        }
        const std::string paired = "BM_StressWavePaired/iterations:1";
        // The whole frame holds the game's own work too (hooks, routines, animation, effects), which has
        // no library side; the engine's own layers over the libraries are the physics and navigation steps.
        bench::PrintPaired(results, paired, "Stress wave frame (game included) against Bullet and Detour alone");
        if (results.Ran(paired)) {
            std::printf("  raw side a frame: physics step %.1f us, crowd update %.1f us, %.1f queries %.1f us\n",
                        results.Counter(paired, "raw_physics_us"), results.Counter(paired, "raw_crowd_us"),
                        results.Counter(paired, "queries_per_frame"), results.Counter(paired, "raw_queries_us"));
            std::printf("  physics step: ours %.1f us against Bullet's %.1f us, paired ratio %.2f (target <= 1.25)\n",
                        results.Counter(paired, "engine_physics_us"), results.Counter(paired, "raw_physics_us"),
                        results.Counter(paired, "physics_ratio"));
            std::printf("  Bullet's own step inside ours, same frames: %.1f us; our physics step against it %.2f\n",
                        results.Counter(paired, "own_bullet_step_us"), results.Counter(paired, "own_step_ratio"));
            std::printf("  navigation step: ours %.1f us against the crowd update's %.1f us, paired ratio %.2f "
                        "(target <= 1.25)\n",
                        results.Counter(paired, "engine_navigation_us"), results.Counter(paired, "raw_crowd_us"),
                        results.Counter(paired, "navigation_ratio"));
        }
    });
}
