// Navigation costs on a 100 x 100 m level: building the mesh against loading it from the cache,
// path queries through the engine against raw Detour calls, and the navigation step with 30
// agents against a raw Detour crowd update, with heap allocations per step in steady play.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "bench/BenchSupport.h"
#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObjects.h"
#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/RegisterNavigationComponents.h"

namespace {

// Detour takes its memory through its own pair of hooks, so each request is counted here by hand
// and adds to the same total that bench::AllocationCount() reports. The hint on how long the block
// will live is ignored. A failed malloc passes its null on to Detour.
void* CountedDetourAlloc(size_t size, dtAllocHint) {
    bench::CountAllocation();
    return std::malloc(size);
}

// The partner of CountedDetourAlloc: blocks come from malloc and must go back to free, so the two
// are installed together. Frees are not counted.
void CountedDetourFree(void* memory) {
    std::free(memory);
}

}  // namespace


namespace {

using namespace engine;

// Edge of the square floor in metres. Centred on the origin it spans -50 to 50, while OnFloor
// stays within -45 to 45, so a change here needs a look at that range too.
constexpr float LEVEL_SIZE = 100.0f;
constexpr int BLOCKS = 80;
constexpr int QUERIES = 1000;
constexpr int AGENTS = 30;
// Length of one raw crowd step in seconds, also used by both Walked methods to turn speed into
// metres. The engine crowd does not pass it to Tick.
constexpr float FRAME = 1.0f / 60.0f;

// A deterministic pseudo-random point generator, the same in every run.
class Points {
public:
    explicit Points(uint32_t seed) : _state(seed) {}
    // A linear congruential step that relies on unsigned wrap-around. The lowest eight bits, the
    // least random ones, are shifted out, and the 24 left fit a float exactly. The result runs
    // from low towards high: a state of 2^31 gives 2^23 / 2^24 = 0.5, so Next(-45, 45) returns 0.
    float Next(float low, float high) {
        _state = _state * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(_state >> 8) / static_cast<float>(1u << 24);
    }
    // Braces fix the order of the two draws, x before z, so a seed gives the same points with each
    // compiler. A point may well lie inside a block: nothing is checked against the level.
    glm::vec3 OnFloor() { return {Next(-45.0f, 45.0f), 0.0f, Next(-45.0f, 45.0f)}; }

private:
    uint32_t _state;
};

// Used by the fixture's surface and by the direct calls to the builder, so all of them mesh the
// level alike. The agent radius equals that of the agents in both crowds; change them together.
NavMeshSettings LevelSettings() {
    NavMeshSettings settings;
    settings.agentRadius = 0.4f;
    settings.tileSize = 64;
    settings.maxAgents = 64;
    return settings;
}

// A floor with crates and walls standing on it.
void AddLevel(Scene& scene) {
    // The slab is 0.2 m thick and centred at -0.1 m, which puts its top at height 0, where OnFloor
    // places its points.
    GameObject& floor = scene.CreateGameObject("Floor");
    floor.GetTransform().SetPosition({0, -0.1f, 0});
    floor.AddComponent<NavMeshSource>().SetBox({0, 0, 0}, {LEVEL_SIZE, 0.2f, LEVEL_SIZE});
    // A generator of its own with a fixed seed: every fixture gets the same blocks, so results of
    // different benchmarks refer to one level.
    Points points(7);
    for (int i = 0; i < BLOCKS; ++i) {
        GameObject& block = scene.CreateGameObject("Block");
        const glm::vec3 size{points.Next(1.0f, 6.0f), points.Next(0.5f, 3.0f), points.Next(1.0f, 6.0f)};
        // Raised by half its height, a block stands on the floor: one 3 m high is centred at 1.5
        // m. The widest footprint, 6 x 6 m, reaches 4.24 m from its centre whatever its angle, so
        // even at 45 m it stays inside the floor's edge at 50 m. Blocks may overlap each other.
        block.GetTransform().SetPosition(points.OnFloor() + glm::vec3(0, size.y * 0.5f, 0));
        block.GetTransform().SetEulerAngles({0, points.Next(0.0f, 90.0f), 0});
        block.AddComponent<NavMeshSource>().SetBox({0, 0, 0}, size);
    }
}

// An engine with the level loaded and its mesh built.
struct LevelFixture {
    // The surface and all sources are in the scene before EnsureMesh is called, so that the mesh
    // covers the whole level.
    LevelFixture() {
        Log::SetQuiet(true);
        Scene& scene = engine.Scenes().ActiveScene();
        scene.CreateGameObject("Navigation").AddComponent<NavMeshSurface>().SetSettings(LevelSettings());
        AddLevel(scene);
        navigation.EnsureMesh();
    }
    // Declared before the navigation system, which is constructed with a reference to it and is
    // destroyed first.
    Engine engine;
    NavigationSystem navigation{engine};
};

// Geometry is collected once, outside the timing. An iteration covers the build and the set-up of
// a world from its result, and also the destruction of both, as they live inside the loop.
void BM_BuildLevelMesh(benchmark::State& state) {
    LevelFixture level;
    NavGeometry geometry;
    // The name must match the object made in LevelFixture: the result is dereferenced without a
    // test.
    level.engine.Scenes().FindGameObject("Navigation")->GetComponent<NavMeshSurface>()->CollectGeometry(geometry);
    for (auto _ : state) {
        NavMeshData data;
        std::string error;
        NavMeshBuilder::Build(geometry, LevelSettings(), data, error);
        NavMeshWorld world;
        // The same arguments as in BM_LoadLevelMeshFromCacheData, so the two benchmarks differ by
        // the cost of Build.
        world.Init(data, {}, 128, 64, 2.0f, error);
        benchmark::DoNotOptimize(world.PolygonCount());
    }
    state.counters["triangles"] = static_cast<double>(geometry.TriangleCount());
}
BENCHMARK(BM_BuildLevelMesh)->Unit(benchmark::kMillisecond);

// Builds the data once before the timing and then sets up a new world from it in each iteration.
// The data is already in memory, so no file access is part of the time.
void BM_LoadLevelMeshFromCacheData(benchmark::State& state) {
    LevelFixture level;
    NavGeometry geometry;
    level.engine.Scenes().FindGameObject("Navigation")->GetComponent<NavMeshSurface>()->CollectGeometry(geometry);
    NavMeshData data;
    std::string error;
    NavMeshBuilder::Build(geometry, LevelSettings(), data, error);
    for (auto _ : state) {
        NavMeshWorld world;
        world.Init(data, {}, 128, 64, 2.0f, error);
        benchmark::DoNotOptimize(world.PolygonCount());
    }
    state.counters["tiles"] = static_cast<double>(data.layers.size());
}
BENCHMARK(BM_LoadLevelMeshFromCacheData)->Unit(benchmark::kMillisecond);

void BM_PathQueries(benchmark::State& state) {
    LevelFixture level;
    NavMeshPath path;
    for (auto _ : state) {
        // Seeded afresh in each iteration, so every iteration asks the same 1,000 queries and the
        // mean does not depend on how many iterations are run.
        Points points(11);
        for (int i = 0; i < QUERIES; ++i) {
            level.navigation.CalculatePath(points.OnFloor(), points.OnFloor(), path);
            benchmark::DoNotOptimize(path.Corners().data());
        }
    }
}
BENCHMARK(BM_PathQueries)->Unit(benchmark::kMillisecond);

// Does by hand what a path query needs: snap both ends to polygons, find the polygon corridor,
// then pull it straight into corners. Mesh, query object and filter are the engine's own and seed
// 11 gives the points of BM_PathQueries, so what differs is the engine's layer on top.
void BM_RawDetourPathQueries(benchmark::State& state) {
    LevelFixture level;
    NavMeshWorld& world = *level.navigation.World();
    dtNavMeshQuery& query = world.Query();
    // Half sizes of the search box: a polygon is looked for up to 2 m to each side and 4 m above
    // and below the point.
    const float extents[3] = {2, 4, 2};
    // Both buffers are made once and reused, which keeps allocation out of the timing. A corner
    // takes three floats.
    std::vector<dtPolyRef> polygons(NavMeshWorld::MAX_PATH_POLYGONS);
    std::vector<float> corners(NavMeshWorld::MAX_PATH_CORNERS * 3);
    for (auto _ : state) {
        Points points(11);
        for (int i = 0; i < QUERIES; ++i) {
            const glm::vec3 from = points.OnFloor();
            const glm::vec3 to = points.OnFloor();
            dtPolyRef start = 0;
            dtPolyRef end = 0;
            float startPoint[3];
            float endPoint[3];
            query.findNearestPoly(&from.x, extents, &world.Filter(), &start, startPoint);
            query.findNearestPoly(&to.x, extents, &world.Filter(), &end, endPoint);
            int count = 0;
            query.findPath(start, end, startPoint, endPoint, &world.Filter(), polygons.data(), &count,
                           NavMeshWorld::MAX_PATH_POLYGONS);
            int cornerCount = 0;
            // An end with no polygon near it keeps reference 0, findPath then fails and count
            // stays 0. There is no corridor to straighten in that case, so the step is skipped.
            if (count > 0) {
                query.findStraightPath(startPoint, endPoint, polygons.data(), count, corners.data(), nullptr, nullptr,
                                       &cornerCount, NavMeshWorld::MAX_PATH_CORNERS);
            }
            benchmark::DoNotOptimize(cornerCount);
        }
    }
}
BENCHMARK(BM_RawDetourPathQueries)->Unit(benchmark::kMillisecond);

// 30 agents walking between random points; each gets a new destination when it arrives. A frame
// is a whole engine tick, so time advances and the crowd moves.
struct EngineCrowd {
    // Places the agents with the first points of seed 23, as RawCrowd does, so both crowds begin
    // in the same spots. Their destinations drift apart later, since a new one is drawn whenever
    // an agent arrives.
    EngineCrowd() {
        Scene& scene = level.engine.Scenes().ActiveScene();
        for (int i = 0; i < AGENTS; ++i) {
            GameObject& object = scene.CreateGameObject("Agent");
            object.GetTransform().SetPosition(points.OnFloor());
            NavMeshAgent& agent = object.AddComponent<NavMeshAgent>();
            agent.SetRadius(0.4f);
            agent.SetStoppingDistance(0.5f);
            agents.push_back(&agent);
        }
        // Warm up: every agent has had a path and the buffers have their size.
        for (int frame = 0; frame < 600; ++frame) {
            Frame();
        }
    }
    void Frame() {
        for (NavMeshAgent* agent : agents) {
            // The limit of 0.6 m must stay above the stopping distance of 0.5 m. With a smaller
            // one, an agent that halts 0.5 m short would count as still walking and never get a
            // new destination.
            if (!agent->PathPending() && agent->RemainingDistance() < 0.6f) {
                agent->SetDestination(points.OnFloor());
            }
        }
        level.engine.Tick();
    }
    // Metres the agents walked, summed: a crowd that does not move does no work worth timing.
    float Walked() const {
        float walked = 0.0f;
        for (NavMeshAgent* agent : agents) {
            // Speed times step, not a difference of positions: an agent at 3 m/s adds 0.05 m. The
            // value describes the latest frame, so it is read after Frame.
            walked += glm::length(agent->Velocity()) * FRAME;
        }
        return walked;
    }

    LevelFixture level;
    Points points{23};
    // Plain pointers to components that belong to the scene inside level; they are valid as long
    // as those objects live.
    std::vector<NavMeshAgent*> agents;
};

// The same crowd in a raw dtCrowd on the same mesh, with the agents' avoidance settings.
struct RawCrowd {
    // Keeps a reference to the mesh world, which must outlive the crowd. The benchmarks declare
    // its owner first for that reason.
    explicit RawCrowd(NavMeshWorld& mesh) : world(mesh) {
        crowd = dtAllocCrowd();
        crowd->init(AGENTS, 2.0f, &world.Mesh());
        *crowd->getEditableFilter(0) = world.Filter();
        for (int i = 0; i < AGENTS; ++i) {
            // Zeroed first, so fields not set below have a defined value. The filter type stays 0
            // and thereby selects the filter just copied from the world.
            dtCrowdAgentParams parameters{};
            parameters.radius = 0.4f;
            parameters.height = 2.0f;
            parameters.maxAcceleration = 8.0f;
            parameters.maxSpeed = 3.5f;
            // Both ranges are multiples of the radius: 4.8 m for looking at neighbours and 12 m
            // for shortening the path.
            parameters.collisionQueryRange = 0.4f * 12.0f;
            parameters.pathOptimizationRange = 0.4f * 30.0f;
            parameters.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                                     DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
            parameters.separationWeight = 2.0f;
            const glm::vec3 position = points.OnFloor();
            // The returned index is not kept: a new crowd fills its slots from 0, so Frame and
            // Walked can address the agents as 0 to AGENTS - 1.
            crowd->addAgent(&position.x, &parameters);
        }
        for (int frame = 0; frame < 600; ++frame) {
            Frame();
        }
    }
    // The crowd is held by a raw pointer and released here, which is why copying is deleted: a
    // copy would free it twice.
    ~RawCrowd() { dtFreeCrowd(crowd); }
    RawCrowd(const RawCrowd&) = delete;
    RawCrowd& operator=(const RawCrowd&) = delete;

    void Frame() {
        const float extents[3] = {2, 4, 2};
        for (int i = 0; i < AGENTS; ++i) {
            const dtCrowdAgent* agent = crowd->getAgent(i);
            // Idle means no target yet, or a valid one with less than 0.6 m to the last corner the
            // agent holds. While a request is being worked on neither holds, so it is not replaced
            // each frame. The corner count is tested first because with no corners the index would
            // be -3.
            const bool idle = agent->targetState == DT_CROWDAGENT_TARGET_NONE ||
                              (agent->targetState == DT_CROWDAGENT_TARGET_VALID && agent->ncorners > 0 &&
                               dtVdist2D(agent->npos, &agent->cornerVerts[(agent->ncorners - 1) * 3]) < 0.6f);
            if (idle) {
                const glm::vec3 target = points.OnFloor();
                dtPolyRef reference = 0;
                float nearest[3];
                world.Query().findNearestPoly(&target.x, extents, &world.Filter(), &reference, nearest);
                // With no polygon near the point the reference is 0 and the request is refused.
                // The agent stays idle and tries another point next frame.
                crowd->requestMoveTarget(i, reference, nearest);
            }
        }
        crowd->update(FRAME, nullptr);
    }
    float Walked() const {
        float walked = 0.0f;
        for (int i = 0; i < AGENTS; ++i) {
            walked += dtVlen(crowd->getAgent(i)->vel) * FRAME;
        }
        return walked;
    }

    NavMeshWorld& world;
    Points points{23};
    dtCrowd* crowd = nullptr;
};

void BM_NavigationStepThirtyAgents(benchmark::State& state) {
    EngineCrowd crowd;
    uint64_t allocations = 0;
    uint64_t steps = 0;
    double walked = 0.0;
    for (auto _ : state) {
        // Counted around Frame alone, so the allocations exclude the measuring code. The time does
        // include the short sum in Walked, here and in the raw benchmark alike.
        const uint64_t before = bench::AllocationCount();
        crowd.Frame();
        allocations += bench::AllocationCount() - before;
        walked += crowd.Walked();
        ++steps;
    }
    state.counters["allocations_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
    state.counters["metres_per_frame"] = walked / static_cast<double>(steps);
}
BENCHMARK(BM_NavigationStepThirtyAgents)->Unit(benchmark::kMicrosecond);

// Times the crowd update and the search for new targets, without the rest of an engine tick that
// the engine's figure contains.
void BM_RawDetourCrowdThirtyAgents(benchmark::State& state) {
    LevelFixture level;
    RawCrowd crowd(*level.navigation.World());
    uint64_t steps = 0;
    double walked = 0.0;
    for (auto _ : state) {
        crowd.Frame();
        walked += crowd.Walked();
        ++steps;
    }
    state.counters["metres_per_frame"] = walked / static_cast<double>(steps);
}
BENCHMARK(BM_RawDetourCrowdThirtyAgents)->Unit(benchmark::kMicrosecond);

// The engine frame against the raw crowd update, in alternating blocks of 60 frames.
void BM_PairedCrowdFrame(benchmark::State& state) {
    EngineCrowd ours;
    // Walks on the mesh owned by ours, so both sides share one level. Declared second, it is
    // destroyed while that mesh still exists.
    RawCrowd raw(*ours.level.navigation.World());
    for (auto _ : state) {
        bench::ReportPaired(state, bench::MeasurePaired(
                                       41, 60, [&ours] { ours.Frame(); }, [&raw] { raw.Frame(); }));
    }
}
// MeasurePaired does the repeating itself, so one iteration is enough. The fixed count adds
// "/iterations:1" to the benchmark's name, which the lookup in main has to spell out.
BENCHMARK(BM_PairedCrowdFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Must come before Detour allocates anything: earlier blocks would be missing from the count.
    dtAllocSetCustom(CountedDetourAlloc, CountedDetourFree);
    engine::RegisterNavigationComponents();
    engine::Log::SetQuiet(true);
    return bench::RunAndSummarise(argc, argv, [](const bench::RecordingReporter& results) {
        const double build = results.Nanoseconds("BM_BuildLevelMesh");
        const double load = results.Nanoseconds("BM_LoadLevelMeshFromCacheData");
        // Needs both results, and the test also keeps the division valid. Times are in
        // nanoseconds, so 1e6 turns them into milliseconds; a build of 50 ms against a load of 2
        // ms prints as 25.0x.
        if (build > 0 && load > 0) {
            std::printf("100 x 100 m level: build %.1f ms, load from cache data %.1f ms (cache saves %.1fx)\n",
                        build / 1e6, load / 1e6, build / load);
        }
        const double paths = results.Nanoseconds("BM_PathQueries");
        const double rawPaths = results.Nanoseconds("BM_RawDetourPathQueries");
        if (paths > 0 && rawPaths > 0) {
            std::printf("1,000 path queries: %.2f ms (raw Detour %.2f ms, ratio %.2f)\n", paths / 1e6, rawPaths / 1e6,
                        paths / rawPaths);
        }
        const double step = results.Nanoseconds("BM_NavigationStepThirtyAgents");
        const double rawStep = results.Nanoseconds("BM_RawDetourCrowdThirtyAgents");
        if (step > 0 && rawStep > 0) {
            std::printf("navigation frame, 30 agents: %.1f us, walking %.3f m a frame (raw dtCrowd update %.1f us, "
                        "%.3f m; ratio of runs apart %.2f)\n",
                        step / 1e3, results.Counter("BM_NavigationStepThirtyAgents", "metres_per_frame"), rawStep / 1e3,
                        results.Counter("BM_RawDetourCrowdThirtyAgents", "metres_per_frame"), step / rawStep);
        }
        bench::PrintPaired(results, "BM_PairedCrowdFrame/iterations:1", "navigation frame, 30 agents, paired");
        const double allocations = results.Counter("BM_NavigationStepThirtyAgents", "allocations_per_step");
        // Tests for zero or more, unlike the times above: zero is the hoped-for result and has to
        // be printed.
        if (allocations >= 0) {
            std::printf("heap allocations per navigation step in steady play: %.3f (target 0)\n", allocations);
        }
    });
}
