#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include <LinearMath/btTransform.h>

#include "bench/BenchSupport.h"
#include "engine/physics/PhysicsWorld.h"

class btCollisionObject;

namespace engine {
class NavigationSystem;
}

namespace bench {

// The libraries' own share of a game frame, for a paired baseline: a copy of the engine's Bullet
// world (the same shapes, bodies with their mass, velocities, damping, flags and collision
// filters, the same joints), stepped as the engine steps it; a Detour crowd on the same mesh with
// the engine's filter and avoidance settings and the same agents going to the same targets; and
// the queries the engine asked for during the engine block before, asked again of the copy.
// Kinematic bodies (a soldier's limbs, which his animation moves) are put, frame by frame, where
// the engine put them in its last block (noted in Bullet's tick callback, before each step).
// The copy is taken again before each raw block, so that it never lags the game by more than one
// block; taking it, and four steps to make its contacts, are not timed. Bullet's own step inside
// the engine's is timed too, through the world's tick callbacks (the engine sets none).
class RawWave {
public:
    struct Split {
        double physicsMicroseconds = 0.0;  // Medians a frame, raw side.
        double crowdMicroseconds = 0.0;
        double queryMicroseconds = 0.0;
        double queriesPerFrame = 0.0;
        // Paired ratios of the engine's own part against its library's.
        double physicsRatio = 0.0;
        double navigationRatio = 0.0;
        double enginePhysicsMicroseconds = 0.0;
        double engineNavigationMicroseconds = 0.0;
        // The two worlds side by side at the end of the last raw block, to show they match.
        int engineObjects = 0, rawObjects = 0, engineConstraints = 0, rawConstraints = 0;
        int enginePairs = 0, rawPairs = 0, engineManifolds = 0, rawManifolds = 0;
        int engineAgents = 0, rawAgents = 0;
        // Bullet's own step inside ours, in the same frames, and our physics step against it.
        double ownBulletStepMicroseconds = 0.0;
        double ownStepRatio = 0.0;
    };
    struct KinematicPose {
        const btCollisionObject* body;
        btTransform frame;
    };
    struct StepTimer {
        std::chrono::steady_clock::time_point start;
        double seconds = 0.0;
        // Recording the poses is the benchmark's own work inside our step: taken out of its time.
        double recordingSeconds = 0.0;
        std::vector<KinematicPose> poses;
        std::vector<size_t> frameEnds;  // Where each step's poses end in `poses`.
    };

    RawWave(engine::PhysicsWorld& physics, engine::NavigationSystem& navigation);
    ~RawWave();
    RawWave(const RawWave&) = delete;
    RawWave& operator=(const RawWave&) = delete;

    // Alternates blocks of `frames` game frames (engine first in even pairs) with blocks of the
    // raw copy stepped as often; the ratio is the median of the pairs' ratios.
    template <typename Frame>
    PairedResult MeasurePaired(int pairs, int frames, Frame&& frame, Split& split);

private:
    struct World;
    struct Times {
        double physics = 0.0;
        double crowd = 0.0;
        double queries = 0.0;
        double total = 0.0;
    };
    struct EngineTimes {
        double total = 0.0;
        double physics = 0.0;
        double navigation = 0.0;
        double bulletStep = 0.0;
    };

    void BeginEngineBlock();
    EngineTimes EndEngineBlock(double total);
    Times RawBlock(int frames);
    void Summarise(std::vector<EngineTimes>& engine, std::vector<Times>& raw, int frames, PairedResult& result,
                   Split& split);

    engine::PhysicsWorld& _physics;
    engine::NavigationSystem& _navigation;
    std::vector<engine::PhysicsWorld::QueryRecord> _queries;
    std::vector<engine::PhysicsWorld::QueryRecord> _lastQueries;
    std::unique_ptr<World> _world;
    struct PartTimer;
    std::unique_ptr<PartTimer> _timer;
    int _lastFrames = 1;
    Split _shape;
    StepTimer _stepTimer;
    std::vector<KinematicPose> _lastPoses;
    std::vector<size_t> _lastFrameEnds;
};

double Median(std::vector<double> values);
double Seconds(std::chrono::steady_clock::time_point start);

template <typename Frame>
PairedResult RawWave::MeasurePaired(int pairs, int frames, Frame&& frame, Split& split) {
    std::vector<EngineTimes> engineTimes;
    std::vector<Times> rawTimes;
    _lastFrames = frames;
    // One engine block first, so the first raw block has queries to ask.
    BeginEngineBlock();
    for (int i = 0; i < frames; ++i) {
        frame();
    }
    EndEngineBlock(0.0);
    for (int pair = 0; pair < pairs; ++pair) {
        EngineTimes engineBlock;
        Times rawBlock;
        const auto engineRun = [&] {
            BeginEngineBlock();
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < frames; ++i) {
                frame();
            }
            engineBlock = EndEngineBlock(Seconds(start));
        };
        if (pair % 2 == 0) {
            engineRun();
            rawBlock = RawBlock(frames);
        } else {
            rawBlock = RawBlock(frames);
            engineRun();
        }
        engineTimes.push_back(engineBlock);
        rawTimes.push_back(rawBlock);
    }
    PairedResult result;
    Summarise(engineTimes, rawTimes, frames, result, split);
    return result;
}

}  // namespace bench
