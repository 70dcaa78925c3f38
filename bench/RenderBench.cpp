// Frame cost of rendering a busy level: 300 low-poly objects, a shadowing sun, a particle burst
// and arrow trails, drawn offscreen at the phone's 540 x 960 under SDL's offscreen driver. It
// reports draw calls and heap allocations per frame, and compares the frame to a bare clear of
// the same screen (what the GL driver costs with nothing to draw) measured in the same run.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "bench/BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/GlFunctions.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/GameDisplay.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TrailRenderer.h"


namespace {

using namespace engine;

// Excludes the ground. The grid in Build puts 20 objects in a row, so 300 makes 15 full rows. The
// benchmark names and the printed summary spell out 300 themselves and do not follow this
// constant.
constexpr int OBJECTS = 300;

// The level: a ground, 300 objects of five shapes in eight colours on a grid in front of the
// camera, a looping spark effect and four moving trails.
class BusyLevel {
public:
    // Opens either a GL display or a headless one, then builds the level and warms it up. All of
    // this happens before a benchmark's timing loop starts, so none of it is in the measured time.
    explicit BusyLevel(bool withWindow) {
        if (withWindow) {
            // The final 0 leaves a value already in the environment alone, so a caller can still
            // choose another SDL driver. It has to be set before the display is created.
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            WindowSettings settings;
            settings.visible = false;
            // With vsync on, a frame's time could include waiting for the display's refresh.
            settings.vsync = false;
            std::string error;
            display = GameDisplay::Create(engine, settings, error);
            if (!display) {
                std::fprintf(stderr, "no offscreen GL: %s\n", error.c_str());
                // Ends the whole program, so the headless benchmarks do not run either.
                std::exit(1);
            }
        } else {
            display = GameDisplay::CreateHeadless(engine);
        }
        Build();
        // Two seconds, so the sparks reach their steady count before anything is measured.
        for (int frame = 0; frame < 120; ++frame) {
            Step();
        }
    }

    // Moves the trails first, so that the tick sees their new positions, then waits for the GPU if
    // there is one.
    void Step() {
        for (size_t index = 0; index < trails.size(); ++index) {
            // Advances once per trail, not once per frame: four trails add 0.04 radians a frame,
            // so a full circle takes about 157 frames.
            angle += 0.01f;
            const float offset = static_cast<float>(index) * 1.5f;
            // The offset spreads the trails sideways and in height: indices 0 to 3 fly at 2.0,
            // 2.45, 2.9 and 3.35. Depth uses the bare angle, so they move back and forth almost
            // together, between 5 and 11.
            trails[index]->SetPosition({std::sin(angle + offset) * 6.0f, 2.0f + offset * 0.3f, 8.0f + std::cos(angle) * 3.0f});
        }
        engine.Tick();
        // A headless display has no device, so GL must not be called. With one, waiting here makes
        // the measured time include the drawing itself, not just the queuing of commands.
        if (display->Device() != nullptr) {
            gl::Finish();
        }
    }

    // Declared before the display, which is created from it: members are destroyed in reverse
    // order, so the display goes first.
    Engine engine;
    std::unique_ptr<GameDisplay> display;
    // Not owned: these point into scene objects made by Build, which must outlive every call to
    // Step.
    std::vector<Transform*> trails;
    float angle = 0.0f;

private:
    GameObject& Add(const char* name, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material,
                    const glm::vec3& position) {
        GameObject& object = engine.Scenes().ActiveScene().CreateGameObject(name);
        object.GetTransform().SetPosition(position);
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetMesh(mesh);
        renderer.SetSharedMaterial(material);
        return object;
    }

    void Build() {
        Scene& scene = engine.Scenes().ActiveScene();
        GameObject& cameraObject = scene.CreateGameObject("Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.GetTransform().SetPosition({0.0f, 6.0f, -10.0f});
        cameraObject.GetTransform().LookAt({0.0f, 0.0f, 10.0f});
        cameraObject.AddComponent<Camera>();
        GameObject& sun = scene.CreateGameObject("Sun");
        sun.GetTransform().LookAt(glm::vec3(0.4f, -1.0f, 0.5f));
        sun.AddComponent<Light>();

        // Shared by all props. Five shapes and eight materials have no common factor, so all 40
        // pairings occur before one repeats, and consecutive props never share a shape or a
        // material.
        const std::shared_ptr<Mesh> meshes[] = {
            std::make_shared<Mesh>(PrimitiveMeshes::Box()), std::make_shared<Mesh>(PrimitiveMeshes::Sphere(0.5f)),
            std::make_shared<Mesh>(PrimitiveMeshes::Capsule(0.3f, 1.2f)), std::make_shared<Mesh>(PrimitiveMeshes::Cylinder(0.4f, 1.0f)),
            std::make_shared<Mesh>(PrimitiveMeshes::Cone(0.5f, 1.0f))};
        std::vector<std::shared_ptr<Material>> materials;
        for (int index = 0; index < 8; ++index) {
            // Runs from 0 to 0.875, so red rises while green falls from 1 to 0.125, giving eight
            // distinct colours.
            const float shade = static_cast<float>(index) / 8.0f;
            materials.push_back(std::make_shared<Material>(
                MaterialDescription{"m", {shade, 1.0f - shade, 0.5f, 1.0f}, MaterialMode::Lit, nullptr}));
        }
        Add("Ground", std::make_shared<Mesh>(PrimitiveMeshes::Plane({80.0f, 80.0f})), materials[0], {0.0f, 0.0f, 20.0f});
        for (int index = 0; index < OBJECTS; ++index) {
            // Index 0 lands at x -15, z 2; index 20 starts the second row at x -15, z 3.8; index
            // 299 ends the grid at x 15.4, z 27.2.
            const float x = static_cast<float>(index % 20) * 1.6f - 15.0f;
            const float z = static_cast<float>(index / 20) * 1.8f + 2.0f;
            GameObject& object = Add("Prop", meshes[index % 5], materials[index % 8], {x, 0.6f, z});
            // The index is taken as radians, which gives each prop a different yaw that is the
            // same on every run.
            object.GetTransform().SetRotation(glm::angleAxis(static_cast<float>(index), glm::vec3(0, 1, 0)));
        }

        GameObject& sparks = scene.CreateGameObject("Sparks");
        sparks.GetTransform().SetPosition({0.0f, 2.0f, 6.0f});
        auto& system = sparks.AddComponent<ParticleSystem>();
        // Leaves room above the steady count: 150 sparks a second living at most 1.5 seconds is
        // about 225, so the cap does not cut the emission short.
        system.SetMaxParticles(400);
        system.SetEmissionRate(150.0f);
        system.SetStartLifetime({0.5f, 1.5f});
        system.SetStartSpeed({1.0f, 4.0f});
        system.SetStartSize({0.1f, 0.3f});
        system.SetGravityModifier(0.5f);
        sparks.AddComponent<ParticleSystemRenderer>().SetSharedMaterial(std::make_shared<Material>(
            MaterialDescription{"spark", {1.0f, 0.8f, 0.2f, 1.0f}, MaterialMode::Transparent, nullptr}));
        for (int index = 0; index < 4; ++index) {
            GameObject& arrow = scene.CreateGameObject("Arrow");
            auto& trail = arrow.AddComponent<TrailRenderer>();
            trail.SetTime(0.5f);
            trail.SetWidths(0.2f, 0.0f);
            trails.push_back(&arrow.GetTransform());
        }
    }
};

void BM_RenderFrame300Objects(benchmark::State& state) {
    BusyLevel level(true);
    // Read after the level is built, so loading and warm-up allocations are left out.
    const uint64_t before = bench::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        level.Step();
        ++frames;
    }
    // Read once after the loop and not divided by the frame count, unlike the allocations.
    const RenderStats& stats = level.display->Render().Stats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["shadow_draw_calls"] = stats.shadowDrawCalls;
    state.counters["visible_renderers"] = stats.visibleRenderers;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["particles"] = stats.particles;
    state.counters["allocations_per_frame"] = static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
}
// MinTime becomes part of the reported name, as "/min_time:2.000". The lookups in main must change
// with it.
BENCHMARK(BM_RenderFrame300Objects)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same level without a screen: culling and batching are skipped, particles and trails run.
void BM_HeadlessFrame300Objects(benchmark::State& state) {
    BusyLevel level(false);
    for (auto _ : state) {
        level.Step();
    }
}
BENCHMARK(BM_HeadlessFrame300Objects)->Unit(benchmark::kMicrosecond);

// The CPU side of a rendered frame: culling, sorting and batching into the draw list.
void BM_BuildDrawList300Objects(benchmark::State& state) {
    BusyLevel level(false);
    const Camera& camera = *Camera::Main();
    for (auto _ : state) {
        // The level is not stepped here, so every iteration builds the list from the same unmoving
        // scene.
        level.display->Render().BuildDrawList(camera);
        // Keeps the compiler from dropping work whose result is otherwise unused.
        benchmark::DoNotOptimize(level.display->Render().LastDrawList().instances.data());
    }
}
BENCHMARK(BM_BuildDrawList300Objects)->Unit(benchmark::kMicrosecond);

// What the driver costs with nothing drawn: clear the same screen and wait for it.
void BM_ClearOnlyFrame(benchmark::State& state) {
    // Builds the full level only to get the same screen and GL setup; the loop never steps it.
    BusyLevel level(true);
    for (auto _ : state) {
        gl::Viewport(0, 0, Screen::Width(), Screen::Height());
        gl::ClearColor(0.2f, 0.3f, 0.5f, 1.0f);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The same wait as in Step, so that both sides of the ratio include the GPU's work.
        gl::Finish();
    }
}
BENCHMARK(BM_ClearOnlyFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    Log::SetQuiet(true);
    return bench::RunAndSummarise(argc, argv, [](const bench::RecordingReporter& reporter) {
        const double frame = reporter.Nanoseconds("BM_RenderFrame300Objects/min_time:2.000");
        const double clear = reporter.Nanoseconds("BM_ClearOnlyFrame");
        if (frame > 0.0) {
            std::printf("300-object frame: %.2f ms, %.0f draw calls (%.0f shadow), %.2f allocations per frame\n",
                        frame / 1e6, reporter.Counter("BM_RenderFrame300Objects/min_time:2.000", "draw_calls"),
                        reporter.Counter("BM_RenderFrame300Objects/min_time:2.000", "shadow_draw_calls"),
                        reporter.Counter("BM_RenderFrame300Objects/min_time:2.000", "allocations_per_frame"));
        }
        // Both must be positive, which also keeps zero out of the division. A 6 ms frame against a
        // 2 ms clear prints 3.0x.
        if (frame > 0.0 && clear > 0.0) {
            std::printf("frame / bare clear of the same screen: %.1fx\n", frame / clear);
        }
        const double batching = reporter.Nanoseconds("BM_BuildDrawList300Objects");
        const double headless = reporter.Nanoseconds("BM_HeadlessFrame300Objects");
        if (batching > 0.0 && headless > 0.0) {
            std::printf("culling and batching: %.1f us; headless frame: %.1f us\n", batching / 1e3, headless / 1e3);
        }
    });
}
