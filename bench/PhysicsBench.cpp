// Cost of our physics tick against raw Bullet stepping the same bodies, of short rays through the
// same pile, and heap allocations per physics frame in steady play.
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "bench/BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"


namespace {

using namespace engine;

// Five layers of 40. StartPositions has the layer size written into its arithmetic, so another
// number changes how many layers there are, not how wide they are.
constexpr int BOXES = 200;
// Steps from the drop until the pile is reset; most boxes are still awake at the end.
constexpr int CYCLE = 120;
constexpr int RAYS = 1000;

// Where each box starts: a 10 × 20 grid in five layers, slightly offset so the pile tumbles.
std::vector<glm::vec3> StartPositions() {
    std::vector<glm::vec3> positions;
    for (int i = 0; i < BOXES; ++i) {
        // Column runs fastest, then four rows, then the layer. Box 57 has column 7, row 5 % 4 = 1
        // and layer 1, and so starts at (2.8, 1.8, -0.55).
        const int column = i % 10;
        const int row = (i / 10) % 4;
        const int level = i / 40;
        // Unit boxes at these distances start without touching: 0.1 m free between columns, 0.2 m
        // between layers, and 0.1 m under the lowest ones. An overlap at the start would make the
        // solver push the boxes apart.
        positions.emplace_back(column * 1.1f - 5.0f + 0.1f * level, 0.6f + level * 1.2f,
                               row * 1.1f - 2.0f + 0.05f * column);
    }
    return positions;
}

// Short rays (2 m) aimed down into the pile from random points above it.
std::vector<std::pair<glm::vec3, glm::vec3>> Rays() {
    // The fixed seed gives our benchmark and the raw one the same rays.
    Random random(7);
    std::vector<std::pair<glm::vec3, glm::vec3>> rays;
    for (int i = 0; i < RAYS; ++i) {
        const glm::vec3 origin(random.Range(-6.0f, 6.0f), random.Range(0.5f, 6.5f), random.Range(-3.0f, 3.0f));
        // Not of unit length: with both side parts at 0.3 it measures about 1.09. Code that needs
        // an end point has to normalise it first.
        rays.emplace_back(origin, glm::vec3(random.Range(-0.3f, 0.3f), -1.0f, random.Range(-0.3f, 0.3f)));
    }
    return rays;
}

// Our engine with the pile.
struct OurScene {
    // The engine comes before the physics world, which is constructed with a reference to it.
    Engine engine;
    PhysicsWorld physics{engine};
    std::vector<Rigidbody*> bodies;
    std::vector<glm::vec3> starts = StartPositions();

    OurScene() {
        // A slab 1 m thick centred at -0.5 m, so its top is at height 0. It has no Rigidbody and
        // is not in bodies, so Reset leaves it alone.
        GameObject& ground = CreateGameObject("Ground");
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().SetSize({60, 1, 60});
        for (const glm::vec3& start : starts) {
            GameObject& box = CreateGameObject("Box");
            box.GetTransform().SetPosition(start);
            // Stored in the order of starts. Reset relies on it, pairing the two lists by index.
            bodies.push_back(&box.AddComponent<Rigidbody>());
            box.AddComponent<BoxCollider>();
        }
        // One tick before any timing, so that first-frame work on the new objects is not measured.
        engine.Tick();
    }

    // Puts every box back as it was at the drop. Velocities are cleared too, or the boxes would
    // start the next cycle with the speed of the last one, and each body is woken, since a
    // sleeping one would hang in the air. The quaternion lists w first, so it means no rotation.
    void Reset() {
        for (size_t i = 0; i < bodies.size(); ++i) {
            bodies[i]->GetTransform().SetPositionAndRotation(starts[i], glm::quat(1, 0, 0, 0));
            bodies[i]->SetVelocity(glm::vec3(0.0f));
            bodies[i]->SetAngularVelocity(glm::vec3(0.0f));
            bodies[i]->WakeUp();
        }
    }
};

// The same pile in a bare Bullet world, set up as our world sets up its bodies.
struct RawScene {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Takes pointers to the dispatcher, broadphase, solver and configuration, hence its place
    // after them.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    // Bullet takes half sizes: 30 x 0.5 x 30 is the 60 x 1 x 60 m ground of OurScene, and 0.5 each
    // way is a unit box.
    btBoxShape groundShape{btVector3(30, 0.5f, 30)};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    std::unique_ptr<btRigidBody> ground;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<glm::vec3> starts = StartPositions();

    RawScene() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Mass 0 makes the body static in Bullet.
        ground = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &groundShape));
        // Placed before it is added to the world, because adding computes the bounds the
        // broadphase works with.
        ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world.addRigidBody(ground.get());
        btVector3 inertia;
        // Without an inertia Bullet would not let the boxes turn, and the pile would not tumble.
        // For a unit box of mass 1 it is 1/6 about each axis.
        boxShape.calculateLocalInertia(1.0f, inertia);
        // Our default angular drag of 0.05 per second, as Bullet damping.
        const float angularDamping = 1.0f - std::pow(1.0f + 0.05f / 60.0f, -60.0f);
        for (const glm::vec3& start : starts) {
            auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, &boxShape, inertia));
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(start.x, start.y, start.z)));
            // Bullet multiplies the speed by (1 - damping)^dt in each step. With the value above,
            // about 0.049, a step of 1/60 s divides it by exactly 1 + 0.05/60, and the speed left
            // after one second is about 95.1 %.
            body->setDamping(0, angularDamping);
            world.addRigidBody(body.get());
            bodies.push_back(std::move(body));
        }
        // With zero substeps allowed Bullet makes one step of the given length, with no clock of
        // its own and no interpolation. One call is therefore one step, to set against one engine
        // tick.
        world.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
    }

    void Reset() {
        for (size_t i = 0; i < bodies.size(); ++i) {
            const btTransform frame(btQuaternion::getIdentity(), btVector3(starts[i].x, starts[i].y, starts[i].z));
            bodies[i]->setWorldTransform(frame);
            // Bullet keeps a second pose for interpolation; left alone it would still hold the
            // place where the box lay before the reset.
            bodies[i]->setInterpolationWorldTransform(frame);
            bodies[i]->setLinearVelocity(btVector3(0, 0, 0));
            bodies[i]->setAngularVelocity(btVector3(0, 0, 0));
            // The forced call also restarts the time a body must rest before it falls asleep.
            bodies[i]->activate(true);
        }
    }
};

void BM_OurPhysicsFrame(benchmark::State& state) {
    OurScene scene;
    int step = 0;
    for (auto _ : state) {
        // Resets on steps 120, 240 and so on, so the pile keeps moving however many iterations are
        // run. The reset itself falls inside the timing, in our benchmark and in the raw one.
        if (++step % CYCLE == 0) {
            scene.Reset();
        }
        scene.engine.Tick();
    }
}
BENCHMARK(BM_OurPhysicsFrame)->Unit(benchmark::kMicrosecond);

// The cost of a tick without physics objects. main subtracts it from BM_OurPhysicsFrame to get the
// physics share.
void BM_EmptyEngineFrame(benchmark::State& state) {
    Engine engine;
    engine.Tick();
    for (auto _ : state) {
        engine.Tick();
    }
}
BENCHMARK(BM_EmptyEngineFrame)->Unit(benchmark::kMicrosecond);

void BM_RawBulletStep(benchmark::State& state) {
    RawScene scene;
    int step = 0;
    for (auto _ : state) {
        if (++step % CYCLE == 0) {
            scene.Reset();
        }
        scene.world.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
    }
}
BENCHMARK(BM_RawBulletStep)->Unit(benchmark::kMicrosecond);

void BM_OurShortRays(benchmark::State& state) {
    OurScene scene;
    // Lets the pile fall for 60 ticks first. Nothing is stepped inside the timed loop, so every
    // batch meets the same resting picture.
    for (int i = 0; i < 60; ++i) {
        scene.engine.Tick();
    }
    const auto rays = Rays();
    RaycastHit hit;
    int64_t hits = 0;
    for (auto _ : state) {
        for (const auto& [origin, direction] : rays) {
            hits += Physics::Raycast(origin, direction, 2.0f, Physics::ALL_LAYERS, hit);
        }
    }
    // Average hits in a batch of rays. Printed next to the raw benchmark's figure, it shows
    // whether both sides did comparable work.
    state.counters["hits_per_batch"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OurShortRays)->Unit(benchmark::kMicrosecond);

void BM_RawShortRays(benchmark::State& state) {
    RawScene scene;
    for (int i = 0; i < 60; ++i) {
        scene.world.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
    }
    const auto rays = Rays();
    int64_t hits = 0;
    for (auto _ : state) {
        for (const auto& [origin, direction] : rays) {
            // rayTest wants two end points. Scaling the direction without normalising it would
            // make the slanted rays up to about 2.17 m long.
            const glm::vec3 end = origin + glm::normalize(direction) * 2.0f;
            const btVector3 from(origin.x, origin.y, origin.z);
            const btVector3 to(end.x, end.y, end.z);
            // Made anew for each ray, since the callback remembers the closest hit so far and an
            // old one would hide farther hits.
            btCollisionWorld::ClosestRayResultCallback callback(from, to);
            scene.world.rayTest(from, to, callback);
            hits += callback.hasHit();
        }
    }
    state.counters["hits_per_batch"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RawShortRays)->Unit(benchmark::kMicrosecond);

// Our whole physics frame (a tick) against a raw Bullet step of the same pile, in alternating
// blocks of one drop-and-reset cycle each.
void BM_PairedPhysicsFrame(benchmark::State& state) {
    OurScene ours;
    RawScene raw;
    // Each side counts its own steps. A block is CYCLE calls long, so it contains exactly one
    // reset wherever it begins, and both sides carry the same load per block.
    int ourStep = 0;
    int rawStep = 0;
    for (auto _ : state) {
        bench::ReportPaired(state, bench::MeasurePaired(
                                       21, CYCLE,
                                       [&] {
                                           if (++ourStep % CYCLE == 0) {
                                               ours.Reset();
                                           }
                                           ours.engine.Tick();
                                       },
                                       [&] {
                                           if (++rawStep % CYCLE == 0) {
                                               raw.Reset();
                                           }
                                           raw.world.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
                                       }));
    }
}
// One iteration, as the paired measurement repeats by itself. The name gains "/iterations:1",
// which main uses to find the result.
BENCHMARK(BM_PairedPhysicsFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// Frames with the pile tumbling, contacts coming and going and a few queries: heap allocations.
void BM_AllocationsPerPhysicsFrame(benchmark::State& state) {
    OurScene scene;
    // Grow every buffer to its working size over a few whole cycles first.
    for (int i = 0; i < 3 * CYCLE; ++i) {
        if (i % CYCLE == 0) {
            scene.Reset();
        }
        scene.engine.Tick();
    }
    std::vector<Collider*> found;
    // Room for as many results as there are boxes, so that growth of these two lists does not show
    // up as allocations of the queries.
    found.reserve(BOXES);
    std::vector<RaycastHit> hits;
    hits.reserve(BOXES);
    RaycastHit hit;
    // Read after the warm-up and the reserves, so that only the loop below is counted, resets
    // included.
    const uint64_t before = bench::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        if (++frames % CYCLE == 0) {
            scene.Reset();
        }
        scene.engine.Tick();
        // The ray runs from 10 m above the ground to 10 m below it, through the middle of the
        // pile, so the ground is there to be hit even where no box is.
        Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20.0f, Physics::ALL_LAYERS, hit);
        Physics::RaycastAll({0, 10, 0}, {0, -1, 0}, 20.0f, Physics::ALL_LAYERS, hits);
        Physics::OverlapSphere({0, 1, 0}, 2.0f, Physics::ALL_LAYERS, found);
    }
    // Taken before the counter is stored, because adding an entry to the counters allocates as
    // well.
    const uint64_t allocations = bench::AllocationCount() - before;
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_AllocationsPerPhysicsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetQuiet(true);
    return bench::RunAndSummarise(argc, argv, [](const bench::RecordingReporter& results) {
        const double ours = results.Nanoseconds("BM_OurPhysicsFrame");
        const double empty = results.Nanoseconds("BM_EmptyEngineFrame");
        const double raw = results.Nanoseconds("BM_RawBulletStep");
        if (ours > 0 && empty > 0 && raw > 0) {
            // Assumes that the rest of the frame costs what an empty one does. With a frame of 500
            // us, an empty one of 20 us and raw Bullet at 400 us, the tick is 480 us and the
            // overhead 20 %.
            const double tick = ours - empty;
            std::printf("physics tick, %d boxes: ours %.1f us (frame %.1f us less an empty frame %.1f us), raw Bullet "
                        "%.1f us; overhead %.1f %% (target <= 25 %%)\n",
                        BOXES, tick / 1000.0, ours / 1000.0, empty / 1000.0, raw / 1000.0, (tick / raw - 1.0) * 100.0);
        }
        bench::PrintPaired(results, "BM_PairedPhysicsFrame/iterations:1", "physics frame, 200 boxes, paired");
        const double ourRays = results.Nanoseconds("BM_OurShortRays");
        const double rawRays = results.Nanoseconds("BM_RawShortRays");
        if (ourRays > 0 && rawRays > 0) {
            std::printf("%d short rays: ours %.1f us, raw Bullet %.1f us; ratio %.2f\n", RAYS, ourRays / 1000.0,
                        rawRays / 1000.0, ourRays / rawRays);
        }
        const double allocations = results.Counter("BM_AllocationsPerPhysicsFrame", "allocations_per_frame");
        // Zero passes the test on purpose, being the target.
        if (allocations >= 0) {
            std::printf("heap allocations per physics frame with queries: %.3f (target 0)\n", allocations);
        }
    });
}
