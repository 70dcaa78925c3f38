// A frame of the real game, headless: every engine part and the game's components on shipped
// content, while the hero walks a level and while he shoots on the range. Compared in the same run
// with a frame of a bare engine, and with the 16.7 ms a frame may take at 60 frames per second
// (on this machine, which is faster than a mid-range phone). Also counts heap allocations per
// frame: walking should make none; fighting makes the arrows, which are copies, not pooled. And
// times loading each shipped level with its navigation mesh cached.

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "app/GameSession.h"
#include "bench/BenchSupport.h"
#include "bench/support/ShippedGame.h"
#include "engine/core/Log.h"
#include "engine/render/GameDisplay.h"


namespace {

const std::filesystem::path SOURCE = QUIVER_SOURCE_DIR;

// A headless game on the shipped content with its own store, started in `scene`.
struct Game {
    explicit Game(const std::string& scene, const std::string& input = "") {
        store = bench::FreshStore("bench");
        session = bench::StartShippedSession(SOURCE, store);
        display = engine::GameDisplay::CreateHeadless(session->Engine());
        if (!input.empty()) {
            std::string error;
            display->LoadInputTimeline((SOURCE / input).string(), error);
        }
        session->Engine().Scenes().LoadScene(scene);
    }
    ~Game() {
        display.reset();
        session.reset();
        bench::RemoveStore(store);
    }
    void Frame() {
        session->Engine().Tick();
        display->EndFrame();
    }

    std::filesystem::path store;
    std::unique_ptr<quiver::GameSession> session;
    std::unique_ptr<engine::GameDisplay> display;
};

void BM_BareEngineFrame(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::Engine engine;
    for (auto _ : state) {
        engine.Tick();
    }
}
BENCHMARK(BM_BareEngineFrame);

// One measured frame, kept out of line so that a profiler can collect only these:
// valgrind --tool=callgrind --toggle-collect='*SteadyFrame*' build/release/bench/GameBench
[[gnu::noinline]] void SteadyFrame(Game& game) {
    game.Frame();
}

// Frames of `game` after `warmUp` frames, with the heap allocations they make.
void MeasureFrames(benchmark::State& state, Game& game, int warmUp) {
    for (int frame = 0; frame < warmUp; ++frame) {
        game.Frame();
    }
    const uint64_t before = bench::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        SteadyFrame(game);
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
}

// Walking Level 1: frames 120 to 720, well before the level is won.
void BM_WalkingFrame(benchmark::State& state) {
    Game game("levels/Level1.json");
    MeasureFrames(state, game, 120);
}
BENCHMARK(BM_WalkingFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

// Shooting the range with a held, sweeping finger: frames 70 to 330, arrows in the air.
void BM_ShootingFrame(benchmark::State& state) {
    Game game("levels/Range.json", "tests/content/scenarios/input/RangeSweep.json");
    MeasureFrames(state, game, 70);
}
BENCHMARK(BM_ShootingFrame)->Iterations(260)->Unit(benchmark::kMicrosecond);

// Level load: from the load request to the end of the first frame of the level, with the
// navigation meshes cached next to the scenes (a warm cache, as on a player's second start). The
// tick that loads the scene is followed by the level's first frame, whose start hooks run and in
// which its navigation mesh is read from the cache.
void BM_LoadLevel(benchmark::State& state, const char* scene) {
    Game game(scene);
    game.Frame();
    for (auto _ : state) {
        game.session->Engine().Scenes().LoadScene(scene);
        game.Frame();
        game.Frame();
    }
}
// Every shipped level, in the campaign's order, and the range.
constexpr std::pair<const char*, const char*> kLevels[] = {
    {"Tutorial", "levels/Tutorial.json"},       {"Level1", "levels/Level1.json"},
    {"Armory", "levels/Armory.json"},           {"Level2", "levels/Level2.json"},
    {"Level3", "levels/Level3.json"},           {"Rooftops", "levels/Rooftops.json"},
    {"Giant", "levels/Giant.json"},             {"Helicopter", "levels/Helicopter.json"},
    {"ArmouredCar", "levels/ArmouredCar.json"}, {"Tank", "levels/Tank.json"},
    {"Highway", "levels/Highway.json"},         {"Range", "levels/Range.json"},
};

}  // namespace

int main(int argc, char** argv) {
    for (const auto& [name, scene] : kLevels) {
        benchmark::RegisterBenchmark((std::string("BM_LoadLevel/") + name).c_str(), BM_LoadLevel, scene)
            ->Unit(benchmark::kMillisecond);
    }
    return bench::RunAndSummarise(argc, argv, [](const bench::RecordingReporter& results) {
        const double bare = results.Nanoseconds("BM_BareEngineFrame");
        const double budget = 1e9 / 60.0;
        for (const char* name : {"BM_WalkingFrame/iterations:600", "BM_ShootingFrame/iterations:260"}) {
            const double frame = results.Nanoseconds(name);
            if (frame < 0 || bare <= 0) {
                continue;
            }
            std::printf("%-34s %9.1f us a frame: %6.1f x a bare engine frame, %5.2f %% of a 60 fps frame; "
                        "%.2f heap allocations a frame\n",
                        name, frame / 1e3, frame / bare, 100.0 * frame / budget,
                        results.Counter(name, "allocations_per_frame"));
        }
        for (const auto& [level, scene] : kLevels) {
            const std::string name = std::string("BM_LoadLevel/") + level;
            const double load = results.Nanoseconds(name);
            if (load >= 0) {
                std::printf("%-34s %9.2f ms from the load request to the end of its first frame (target <= 50 ms)\n",
                            name.c_str(), load / 1e6);
            }
        }
    });
}
