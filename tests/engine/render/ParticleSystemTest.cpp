/*
 * Plays particle systems and trails for counted frames without a graphics device, then checks
 * counts, particle state and memory use. Systems are set up on an inactive object and then
 * activated, played by hand or on awake, and advanced as the engine ticks. The tests follow
 * emission from bursts and rates, the end of a system's life, scaling, changes over lifetime and
 * emission from a skinned surface. Trails are checked with the same stepping.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "tests/engine/HeapCount.h"

namespace engine {
namespace {

// Headless: a render system without a device, which still advances particles and trails.
class ParticleSystemTest : public ::testing::Test {
protected:
    // A one-shot system: no rate, lifetime 0.5 s, over 1 s, not looping, not playing yet.
    ParticleSystem& MakeSystem(const char* name = "Effect") {
        GameObject& object = engine.Scenes().ActiveScene().CreateGameObject(name);
        // Kept inactive while it is configured, so the component cannot start playing with its
        // defaults before play-on-awake is turned off.
        object.SetActive(false);
        auto& system = object.AddComponent<ParticleSystem>();
        system.SetPlayOnAwake(false);
        system.SetLooping(false);
        system.SetDuration(1.0f);
        system.SetStartLifetime({0.5f, 0.5f});
        system.SetEmissionRate(0.0f);
        object.SetActive(true);
        return system;
    }

    // A 2 m box skinned to its own object, to emit from.
    static SkinnedMeshRenderer& SkinnedBox(GameObject& body) {
        auto& skin = body.AddComponent<SkinnedMeshRenderer>();
        MeshDescription description;
        description.data = PrimitiveMeshes::Box(glm::vec3(2.0f));
        // One identity bind pose and one bone, the body's own transform, so the posed box simply
        // follows the body.
        description.bindPoses = {glm::mat4(1.0f)};
        description.boneWeights.resize(description.data.positions.size());
        skin.SetSharedMesh(std::make_shared<Mesh>(std::move(description)));
        skin.SetBones({Ref<Transform>(&body.GetTransform())});
        return skin;
    }

    // Steps whole frames of 1/60 s.
    void Frames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            engine.Tick();
        }
    }

    Engine engine;
    // Declared after the engine it refers to, so it is built later and destroyed first.
    RenderSystem render{engine};
};

TEST_F(ParticleSystemTest, StopsOnceDurationAndLastLifetimeHavePassed) {
    ParticleSystem& system = MakeSystem();
    // Born at 0.9 s and living 0.5 s, these particles last until about 1.4 s, well after emission
    // ends at 1 s. A system counts as stopped only when both are over.
    system.Bursts().push_back({0.9f, 3});
    EXPECT_TRUE(system.IsStopped());
    system.Play();
    EXPECT_TRUE(system.IsPlaying());

    Frames(60);  // 1 s: emission ends; the burst at 0.9 s is still alive.
    EXPECT_FALSE(system.IsEmitting());
    EXPECT_EQ(system.ParticleCount(), 3);
    EXPECT_FALSE(system.IsStopped());

    Frames(20);  // 1.33 s: the burst (born near 0.9 s, lives 0.5 s) is not yet gone.
    EXPECT_FALSE(system.IsStopped());
    Frames(8);  // 1.47 s.
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_TRUE(system.IsStopped());
}

TEST_F(ParticleSystemTest, EmissionCountsFromBurstsAndRate) {
    struct Case {
        const char* name;
        std::vector<ParticleBurst> bursts;
        float rate;
        bool looping;
        int frames;
        int64_t emitted;
    };
    // Bursts may be listed in any order of time. The rate case runs for 2 s but emits only during
    // its 1 s duration: 30 × 1 = 30. The looping case covers 2.5 s, so its burst fires at 0, 1 and
    // 2 s: 3 × 5 = 15.
    const Case cases[] = {
        {"one burst at start", {{0.0f, 12}}, 0.0f, false, 1, 12},
        {"bursts in order", {{0.5f, 4}, {0.0f, 2}}, 0.0f, false, 60, 6},
        {"burst not yet reached", {{0.5f, 4}, {0.0f, 2}}, 0.0f, false, 20, 2},
        {"rate over the whole duration", {}, 30.0f, false, 120, 30},
        {"looping repeats bursts each cycle", {{0.0f, 5}}, 0.0f, true, 150, 15},
    };
    for (const Case& test : cases) {
        ParticleSystem& system = MakeSystem(test.name);
        system.Bursts() = test.bursts;
        system.SetEmissionRate(test.rate);
        system.SetLooping(test.looping);
        system.Play();
        Frames(test.frames);
        EXPECT_EQ(system.EmittedCount(), test.emitted) << test.name;
        // Earlier systems stay in the scene, so each is stopped before the next case ticks the
        // engine.
        system.Stop(true);
    }
}

TEST_F(ParticleSystemTest, StorageLimitDropsWhatDoesNotFit) {
    ParticleSystem& system = MakeSystem();
    system.SetMaxParticles(8);
    system.Bursts().push_back({0.0f, 20});
    system.Play();
    Frames(1);
    // The emitted count includes the 12 particles that found no room; the particle count holds
    // only those stored.
    EXPECT_EQ(system.EmittedCount(), 20);
    EXPECT_EQ(system.ParticleCount(), 8);
}

TEST_F(ParticleSystemTest, PlayOnAwakePlaysOnEveryActivationAndDeactivationClears) {
    // Built without MakeSystem, since that helper turns off the play-on-awake behaviour tested
    // here.
    GameObject& object = engine.Scenes().ActiveScene().CreateGameObject("Smoke");
    object.SetActive(false);
    auto& system = object.AddComponent<ParticleSystem>();
    system.SetLooping(false);
    system.Bursts().push_back({0.0f, 4});
    system.SetEmissionRate(0.0f);
    object.SetActive(true);
    EXPECT_TRUE(system.IsEmitting());
    Frames(1);
    EXPECT_EQ(system.ParticleCount(), 4);

    // Clearing happens during deactivation itself, before another frame runs. The second
    // activation then starts from the beginning, so the burst at time zero fires again.
    object.SetActive(false);
    EXPECT_TRUE(system.IsStopped());
    EXPECT_EQ(system.ParticleCount(), 0);
    object.SetActive(true);
    Frames(1);
    EXPECT_EQ(system.ParticleCount(), 4);
}

TEST_F(ParticleSystemTest, ObjectScaleScalesSizeSpeedAndShape) {
    ParticleSystem& system = MakeSystem();
    system.GetTransform().SetLocalScale(glm::vec3(3.0f));
    system.SetStartSize({0.5f, 0.5f});
    system.SetStartSpeed({2.0f, 2.0f});
    system.SetShape(ParticleShape::Sphere);
    system.SetShapeRadius(1.0f);
    system.Bursts().push_back({0.0f, 50});
    system.Play();
    Frames(1);
    ASSERT_EQ(system.ParticleCount(), 50);
    for (int index = 0; index < system.ParticleCount(); ++index) {
        const auto& particle = system.Particles()[index];
        // The scale of 3 turns size 0.5 into 1.5 and speed 2 into 6.
        EXPECT_FLOAT_EQ(particle.size, 1.5f);
        EXPECT_NEAR(glm::length(particle.velocity), 6.0f, 1e-3f);
        // The scaled radius is 3, plus up to 0.1 m travelled during the single frame.
        EXPECT_LE(glm::length(particle.position), 3.0f + 6.0f / 60.0f + 1e-3f);
    }
}

TEST_F(ParticleSystemTest, GravityAndOverLifetimeSettings) {
    ParticleSystem& system = MakeSystem();
    system.SetStartSpeed({0.0f, 0.0f});
    system.SetStartColor({1.0f, 0.5f, 0.0f, 1.0f});
    system.SetGravityModifier(1.0f);
    system.SetStartLifetime({1.0f, 1.0f});
    // This colour is multiplied with the start colour: green stays 0.5 × 1 while alpha falls from
    // 1 to 0. With a lifetime of 1 s, the age in seconds is also the fraction lived, so both
    // checks can use 1 - age.
    system.GetColorOverLifetime() = {true, Color::White(), {1.0f, 1.0f, 1.0f, 0.0f}};
    system.GetSizeOverLifetime() = {true, 1.0f, 0.0f};
    system.Bursts().push_back({0.0f, 1});
    system.Play();
    // Just over half a second, enough for gravity to bring the particle to about 5 m/s downwards.
    Frames(31);
    ASSERT_EQ(system.ParticleCount(), 1);
    const auto& particle = system.Particles()[0];
    EXPECT_LT(particle.velocity.y, -4.0f);
    EXPECT_NEAR(system.CurrentColor(particle).a, 1.0f - particle.age, 1e-4f);
    EXPECT_FLOAT_EQ(system.CurrentColor(particle).g, 0.5f);
    EXPECT_NEAR(system.CurrentSize(particle), 1.0f - particle.age, 1e-4f);
}

TEST_F(ParticleSystemTest, SkinnedMeshShapeEmitsFromThePosedSurface) {
    GameObject& body = engine.Scenes().ActiveScene().CreateGameObject("Body");
    body.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    SkinnedMeshRenderer& skin = SkinnedBox(body);

    ParticleSystem& system = MakeSystem();
    system.SetShapeSkinnedMeshRenderer(&skin);
    // With no speed the particles stay where they were born, so their positions show the emitting
    // surface itself.
    system.SetStartSpeed({0.0f, 0.0f});
    system.Bursts().push_back({0.0f, 40});
    system.Play();
    Frames(1);
    ASSERT_EQ(system.ParticleCount(), 40);
    for (int index = 0; index < system.ParticleCount(); ++index) {
        const glm::vec3 local = system.Particles()[index].position - glm::vec3(10.0f, 0.0f, 0.0f);
        // On a box reaching 1 m from its centre, a surface point has its largest coordinate at 1.
        // A point inside would give less, and subtracting the body's position shows that emission
        // follows the moved body.
        const float outer = std::max({std::abs(local.x), std::abs(local.y), std::abs(local.z)});
        EXPECT_NEAR(outer, 1.0f, 1e-4f) << "on the box's surface";
    }
}

// Pooled bursts play on a body part one after another, each ending before the next: the surface
// samples a burst took are handed back as its emission ends, so forty copies share one set of
// blocks instead of each keeping its own until it plays again.
TEST_F(ParticleSystemTest, SurfaceSamplesAreHandedBackWhenEmissionEnds) {
    if (!ObjectPool::Reuses()) {
        GTEST_SKIP() << "no reuse under AddressSanitizer";
    }
    GameObject& body = engine.Scenes().ActiveScene().CreateGameObject("Body");
    SkinnedMeshRenderer& skin = SkinnedBox(body);
    std::vector<ParticleSystem*> bursts;
    for (int copy = 0; copy < 40; ++copy) {
        ParticleSystem& system = MakeSystem();
        system.SetShapeSkinnedMeshRenderer(&skin);
        system.SetDuration(0.05f);
        system.Bursts().reserve(1);
        system.Bursts().push_back({0.0f, 10});
        bursts.push_back(&system);
    }
    // Sized before measuring, so writing the results adds no allocation of its own.
    std::vector<int> emitted(bursts.size(), 0);
    const auto playAndEnd = [&](size_t first, size_t last) {
        for (size_t index = first; index < last; ++index) {
            bursts[index]->Play();
            // Five frames are about 0.083 s.
            Frames(5);  // past its 0.05 s of emission; its particles live on
            emitted[index] = bursts[index]->ParticleCount();
        }
    };
    // The first two bursts may allocate and fill the pool. The other 38 must then run entirely on
    // blocks handed back to it.
    playAndEnd(0, 2);
    EXPECT_EQ(test::AllocationsDuring([&] { playAndEnd(2, bursts.size()); }), 0);
    // Guards the allocation check: a burst that emitted nothing would also allocate nothing.
    EXPECT_EQ(emitted, std::vector<int>(bursts.size(), 10)) << "every burst emitted from the surface";
}

TEST_F(ParticleSystemTest, TrailDropsPointsAsItMovesAndForgetsThemAfterItsTime) {
    GameObject& arrow = engine.Scenes().ActiveScene().CreateGameObject("Arrow");
    auto& trail = arrow.AddComponent<TrailRenderer>();
    // 0.09 s is between 5 and 6 frames. Three frames after the last move, the first point is 6
    // frames old and gone, while the second, at 5 frames, remains.
    trail.SetTime(0.09f);
    for (int frame = 1; frame <= 4; ++frame) {
        arrow.GetTransform().SetPosition({0.0f, 0.0f, static_cast<float>(frame)});
        engine.Tick();
    }
    EXPECT_EQ(trail.PointCount(), 4);
    // Index 0 is the oldest point, dropped after the first move to z = 1.
    EXPECT_EQ(trail.GetPoint(0).position.z, 1.0f);
    Frames(3);  // Standing still adds nothing; the first point has faded.
    EXPECT_EQ(trail.PointCount(), 4 - 1);
    Frames(6);
    EXPECT_EQ(trail.PointCount(), 0);

    arrow.GetTransform().SetPosition({0.0f, 0.0f, 9.0f});
    engine.Tick();
    EXPECT_EQ(trail.PointCount(), 1);
    // Clear empties the trail at once, without waiting for a frame or for the points to fade.
    trail.Clear();
    EXPECT_EQ(trail.PointCount(), 0);
}

}  // namespace
}  // namespace engine
