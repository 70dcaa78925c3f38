#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GameDisplay.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TrailRenderer.h"
#include "tests/engine/TempFolder.h"

namespace engine {
namespace {

struct Pixel {
    int r, g, b;
};

// A lit scene on SDL's offscreen driver (Mesa renders it in software): a grey ground, a red box
// lit from above-left so it throws a shadow to its right, a camera in front, a background.
class RenderOffscreenTest : public ::testing::Test {
protected:
    static constexpr int WIDTH = 160;
    static constexpr int HEIGHT = 120;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowSettings settings;
        settings.width = WIDTH;
        settings.height = HEIGHT;
        settings.visible = false;
        settings.vsync = false;
        std::string error;
        display = GameDisplay::Create(engine, settings, error);
        ASSERT_NE(display, nullptr) << error;
        Engine::CurrentSystem<RenderSystem>()->Settings() = RenderSettings{};
        Engine::CurrentSystem<RenderSystem>()->Settings().ambientLight = {0.2f, 0.2f, 0.2f, 1.0f};
        BuildScene();
    }

    void TearDown() override { display.reset(); }

    std::shared_ptr<Material> MakeMaterial(const Color& color, MaterialMode mode = MaterialMode::Lit) {
        return std::make_shared<Material>(MaterialDescription{"test", color, mode, nullptr});
    }

    GameObject& AddShape(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                         const glm::vec3& position) {
        GameObject& object = engine.Scenes().ActiveScene().CreateGameObject(name);
        object.GetTransform().SetPosition(position);
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetMesh(std::move(mesh));
        renderer.SetSharedMaterial(std::move(material));
        return object;
    }

    void BuildScene() {
        Scene& scene = engine.Scenes().ActiveScene();
        GameObject& cameraObject = scene.CreateGameObject("Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.GetTransform().SetPosition({0.0f, 3.0f, -8.0f});
        cameraObject.GetTransform().LookAt({0.0f, 0.5f, 0.0f});
        Camera& camera = cameraObject.AddComponent<Camera>();
        camera.SetBackgroundColor({0.0f, 0.0f, 1.0f, 1.0f});
        camera.SetFieldOfView(50.0f);

        GameObject& sun = scene.CreateGameObject("Sun");
        // Shining down and to the right (+x), so the box's shadow falls on its right.
        sun.GetTransform().LookAt(glm::normalize(glm::vec3(1.0f, -1.0f, 0.2f)));
        Light& light = sun.AddComponent<Light>();
        light.SetColor(Color::White());
        light.SetIntensity(1.0f);
        light.SetShadows(LightShadows::Hard);
        light.SetShadowStrength(1.0f);

        AddShape("Ground", std::make_shared<Mesh>(PrimitiveMeshes::Plane({20.0f, 20.0f})),
                 MakeMaterial({0.8f, 0.8f, 0.8f, 1.0f}), {0.0f, 0.0f, 0.0f});
        AddShape("Box", std::make_shared<Mesh>(PrimitiveMeshes::Box(glm::vec3(1.5f))), MakeMaterial({1.0f, 0.0f, 0.0f, 1.0f}),
                 {0.0f, 0.75f, 0.0f});
    }

    // Renders one frame and reads it back.
    void RenderFrame() {
        engine.Tick();
        display->Device()->ReadPixels(WIDTH, HEIGHT, pixels);
    }

    // x from the left, y from the top, as image viewers count.
    Pixel At(int x, int y) const {
        const size_t index = (static_cast<size_t>(y) * WIDTH + static_cast<size_t>(x)) * 4;
        return {pixels[index], pixels[index + 1], pixels[index + 2]};
    }

    Pixel AtWorld(const glm::vec3& world) const {
        const glm::vec3 screen = Camera::Main()->WorldToScreenPoint(world);
        return At(static_cast<int>(screen.x), HEIGHT - 1 - static_cast<int>(screen.y));
    }

    Engine engine;
    std::unique_ptr<GameDisplay> display;
    std::vector<uint8_t> pixels;
};

TEST_F(RenderOffscreenTest, LitBoxShowsExpectedColours) {
    RenderFrame();
    // Sky: the camera's background colour exactly.
    const Pixel sky = At(WIDTH / 2, 2);
    EXPECT_EQ(sky.r, 0);
    EXPECT_EQ(sky.g, 0);
    EXPECT_EQ(sky.b, 255);

    // The box's top face is lit (ambient + sun): clearly red, nothing of the other channels.
    const Pixel top = AtWorld({0.0f, 1.5f, 0.2f});
    EXPECT_GT(top.r, 150);
    EXPECT_LT(top.g, 10);
    EXPECT_LT(top.b, 10);
    // Its front face faces away from the sun's x and towards the camera: ambient and a little sun.
    const Pixel front = AtWorld({-0.3f, 0.75f, -0.75f});
    EXPECT_GT(front.r, 20);
    EXPECT_LT(front.r, top.r);

    // Ground in the sun against ground in the box's shadow, on its right.
    const Pixel litGround = AtWorld({-3.0f, 0.0f, -1.0f});
    const Pixel shadowGround = AtWorld({1.6f, 0.0f, 0.3f});
    EXPECT_GT(litGround.r, 120);
    EXPECT_NEAR(litGround.r, litGround.g, 2);
    EXPECT_LT(shadowGround.r, litGround.r / 2) << "the box casts no shadow";
    EXPECT_GT(shadowGround.r, 20) << "shadowed ground keeps the ambient light";
}

TEST_F(RenderOffscreenTest, SharedMeshesAreDrawnInOneInstancedCallPerMode) {
    auto mesh = std::make_shared<Mesh>(PrimitiveMeshes::Sphere(0.3f));
    for (int index = 0; index < 20; ++index) {
        const float hue = static_cast<float>(index) / 20.0f;
        const MaterialMode mode = index % 2 == 0 ? MaterialMode::Lit : MaterialMode::Unlit;
        AddShape("Ball", mesh, MakeMaterial({hue, 1.0f - hue, 0.5f, 1.0f}, mode), {-3.0f + 0.3f * index, 0.3f, 2.0f});
    }
    RenderFrame();
    const RenderStats& stats = display->Render().Stats();
    // Ground, box, the lit balls and the unlit balls; colours differ per instance.
    EXPECT_EQ(stats.visibleRenderers, 22);
    EXPECT_EQ(stats.instancedBatches, 4);
    // The shadow map takes one call per mesh, whatever the materials.
    EXPECT_EQ(stats.shadowDrawCalls, 3);
    EXPECT_EQ(stats.drawCalls, 4 + 3);
}

TEST_F(RenderOffscreenTest, ParticleBurstAndOverlayDrawOverTheScene) {
    GameObject& burst = engine.Scenes().ActiveScene().CreateGameObject("Burst");
    burst.GetTransform().SetPosition({-2.5f, 2.0f, 0.0f});
    auto& system = burst.AddComponent<ParticleSystem>();
    auto& particleRenderer = burst.AddComponent<ParticleSystemRenderer>();
    particleRenderer.SetSharedMaterial(MakeMaterial({1.0f, 1.0f, 0.0f, 1.0f}, MaterialMode::Unlit));
    system.SetLooping(false);
    system.SetEmissionRate(0.0f);
    system.SetShape(ParticleShape::Sphere);
    system.SetShapeRadius(0.01f);
    system.SetStartSpeed({0.0f, 0.0f});
    system.SetStartSize({1.0f, 1.0f});
    system.Bursts().push_back({0.0f, 5});
    system.Stop(true);
    system.Play();
    display->Render().GetOverlay().AddRect({0.0f, 0.0f}, {10.0f, 10.0f}, {0.0f, 1.0f, 0.0f, 1.0f});
    RenderFrame();
    EXPECT_EQ(display->Render().Stats().particles, 5);
    const Pixel spot = AtWorld({-2.5f, 2.0f, 0.0f});
    EXPECT_GT(spot.r, 240);
    EXPECT_GT(spot.g, 240);
    EXPECT_LT(spot.b, 10);
    // The overlay's bottom-left square, in pixels with y up.
    const Pixel corner = At(3, HEIGHT - 4);
    EXPECT_EQ(corner.r, 0);
    EXPECT_EQ(corner.g, 255);
}

TEST_F(RenderOffscreenTest, FogHidesFarSurfacesAndTrailsDrawBehindMovers) {
    RenderSettings& settings = Engine::CurrentSystem<RenderSystem>()->Settings();
    settings.fog = true;
    settings.fogColor = {0.0f, 1.0f, 0.0f, 1.0f};
    settings.fogStartDistance = 12.0f;
    settings.fogEndDistance = 14.0f;

    GameObject& arrow = engine.Scenes().ActiveScene().CreateGameObject("Arrow");
    auto& trail = arrow.AddComponent<TrailRenderer>();
    trail.SetWidths(0.4f, 0.4f);
    trail.SetColors({1.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 0.0f, 1.0f, 1.0f});
    trail.SetSharedMaterial(MakeMaterial(Color::White(), MaterialMode::Unlit));
    for (int step = 0; step <= 4; ++step) {
        arrow.GetTransform().SetPosition({-3.0f + static_cast<float>(step), 2.5f, -2.0f});
        RenderFrame();
    }
    EXPECT_EQ(trail.PointCount(), 5);

    // Far ground (about 19 m away) is all fog; near ground (about 6 m) has none of it.
    const Pixel far = AtWorld({-2.0f, 0.0f, 10.0f});
    EXPECT_LT(far.r, 5);
    EXPECT_GT(far.g, 250);
    const Pixel near = AtWorld({-3.0f, 0.0f, -3.0f});
    EXPECT_NEAR(near.r, near.g, 2);
    // The ribbon lies along the path the arrow took.
    const Pixel ribbon = AtWorld({-1.5f, 2.5f, -2.0f});
    EXPECT_GT(ribbon.r, 240);
    EXPECT_LT(ribbon.g, 10);
    EXPECT_GT(ribbon.b, 240);
}

TEST_F(RenderOffscreenTest, ScreenshotWritesAPng) {
    engine.Tick();
    test::TempFolder folder;
    const std::string path = (folder.Path() / "shot.png").string();
    std::string error;
    ASSERT_TRUE(display->SaveScreenshot(path, error)) << error;
    EXPECT_GT(std::filesystem::file_size(path), 100u);
    EXPECT_FALSE(display->SaveScreenshot((folder.Path() / "missing" / "shot.png").string(), error));
    EXPECT_NE(error.find("shot.png"), std::string::npos);
}

TEST_F(RenderOffscreenTest, DeveloperOverlayDrawsOverTheFrameWhenShown) {
    RenderFrame();
    EXPECT_EQ(At(20, 20).b, 255) << "sky before";
    display->EndFrame();
    display->Device()->ReadPixels(WIDTH, HEIGHT, pixels);
    EXPECT_EQ(At(20, 20).b, 255) << "hidden by default";

    display->SetDeveloperOverlayVisible(true);
    RenderFrame();
    // The offscreen driver's swap keeps the back buffer, so the overlay's window can be read.
    display->EndFrame();
    display->Device()->ReadPixels(WIDTH, HEIGHT, pixels);
    EXPECT_LT(At(20, 20).b, 200) << "the overlay's dark window covers the top left";
}

// The same effect, headless and on a screen, gives the same particles frame by frame.
std::vector<glm::vec4> RunSparks(bool withScreen) {
    Engine engine;
    std::unique_ptr<GameDisplay> display;
    if (withScreen) {
        WindowSettings settings;
        settings.width = 64;
        settings.height = 64;
        settings.visible = false;
        settings.vsync = false;
        std::string error;
        display = GameDisplay::Create(engine, settings, error);
        EXPECT_NE(display, nullptr) << error;
    } else {
        display = GameDisplay::CreateHeadless(engine);
    }
    GameObject& object = engine.Scenes().ActiveScene().CreateGameObject("Sparks");
    object.SetActive(false);
    auto& system = object.AddComponent<ParticleSystem>();
    object.AddComponent<ParticleSystemRenderer>();
    system.SetRandomSeed(11);
    system.SetLooping(false);
    system.SetDuration(0.5f);
    system.SetEmissionRate(40.0f);
    system.SetGravityModifier(1.0f);
    system.SetStartLifetime({0.2f, 0.6f});
    object.SetActive(true);
    std::vector<glm::vec4> states;
    for (int frame = 0; frame < 80; ++frame) {
        engine.Tick();
        if (display) {
            display->EndFrame();
        }
        for (int index = 0; index < system.ParticleCount(); ++index) {
            states.emplace_back(system.Particles()[index].position, system.Particles()[index].age);
        }
        states.emplace_back(static_cast<float>(system.ParticleCount()), system.IsStopped() ? 1.0f : 0.0f, 0.0f, 0.0f);
    }
    return states;
}

TEST(RenderHeadless, ParticlesAdvanceTheSameWithOrWithoutAScreen) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const std::vector<glm::vec4> headless = RunSparks(false);
    const std::vector<glm::vec4> windowed = RunSparks(true);
    EXPECT_EQ(headless, windowed);
    ASSERT_FALSE(headless.empty());
    EXPECT_EQ(headless.back().y, 1.0f) << "the effect has stopped by the end";
}

}  // namespace
}  // namespace engine
