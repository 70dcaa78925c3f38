#include <array>
#include <string>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/aggressors/AggressorWave.h"
#include "game/core/GameLoop.h"
#include "game/enemies/Enemy.h"
#include "game/hud/TargetPointer.h"
#include "game/waves/WaveController.h"
#include "tests/game/GameTestSupport.h"

namespace {

using game::test::Set;

constexpr glm::vec2 SCREEN{1000.0f, 2000.0f};
constexpr float HALF = 50.0f;

// Where a pointer sits and which way it points, for enemies around a 1000 × 2000 screen.
TEST(TargetPointerTest, PointersSitOnTheBorderTowardsTheEnemy) {
    struct Case {
        const char* what;
        glm::vec3 screen;
        bool behind;
        bool cameraBelow;
        glm::vec2 position;
        glm::vec2 direction;
    };
    const Case cases[] = {
        {"off to the right", {1500, 1000, 10}, false, false, {950, 1000}, {550, 0}},
        {"past the top-left corner", {-200, 2500, 10}, false, false, {50, 1950}, {-250, 550}},
        // Behind the camera the projection comes out mirrored through the centre: mirrored back,
        // an enemy behind on the left gets its pointer on the left.
        {"behind, camera above", {300, 800, -5}, true, false, {700, 50}, {0, -850}},
        {"straight behind, camera above", {500, 1000, -5}, true, false, {500, 50}, {0, -1050}},
        {"behind, camera below", {300, 800, -5}, true, true, {700, 1950}, {0, 2750}},
        {"behind, far off to the side", {-900, 800, -5}, true, false, {950, 50}, {950, -850}},
    };
    for (const Case& c : cases) {
        const TargetPointer::Placement placement = TargetPointer::Place(c.screen, c.behind, c.cameraBelow, SCREEN, HALF);
        EXPECT_FALSE(placement.onScreen) << c.what;
        EXPECT_NEAR(placement.position.x, c.position.x, 1e-3f) << c.what;
        EXPECT_NEAR(placement.position.y, c.position.y, 1e-3f) << c.what;
        EXPECT_NEAR(placement.direction.x, c.direction.x, 1e-3f) << c.what;
        EXPECT_NEAR(placement.direction.y, c.direction.y, 1e-3f) << c.what;
    }
    EXPECT_TRUE(TargetPointer::Place({500, 1000, 10}, false, false, SCREEN, HALF).onScreen);
    EXPECT_TRUE(TargetPointer::Place({0, 2000, 10}, false, false, SCREEN, HALF).onScreen);
    // In front but projected onto the screen while behind: still pointed at, never hidden.
    EXPECT_FALSE(TargetPointer::Place({500, 1000, -10}, true, false, SCREEN, HALF).onScreen);
}

// A camera at head height looking down +Z, on a 540 × 960 screen; waves of 4, 7 and 2 enemies,
// each enemy's body 10 m ahead unless a test moves it; the pointers under a pixel-sized canvas.
class TargetPointerLevel : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(540, 960);
        run.engine.Scenes().RegisterScene("level", [this](engine::Scene& scene, std::string&) {
            scene.CreateGameObject("GameLoop").AddComponent<GameLoop>();
            engine::GameObject& eye = scene.CreateGameObject("Camera");
            eye.SetTag("MainCamera");
            eye.GetTransform().SetPosition({0, 1.6f, 0});
            eye.AddComponent<engine::Camera>();
            engine::GameObject& waves = scene.CreateGameObject("Waves");
            waves.AddComponent<WaveController>();
            const int sizes[] = {4, 7, 2};
            for (int w = 0; w < 3; ++w) {
                engine::GameObject& wave = scene.CreateGameObject("Wave" + std::to_string(w), &waves.GetTransform());
                wave.AddComponent<AggressorWave>();
                for (int e = 0; e < sizes[w]; ++e) {
                    engine::GameObject& enemy = scene.CreateGameObject("Enemy" + std::to_string(e), &wave.GetTransform());
                    engine::GameObject& body = scene.CreateGameObject("Body", &enemy.GetTransform());
                    body.GetTransform().SetPosition({0.5f * static_cast<float>(e), 1.0f, 10.0f});
                    Set(enemy.AddComponent<Enemy>(), "_enemyBody", engine::Ref<engine::Transform>(&body.GetTransform()));
                }
            }
            engine::GameObject& hud = scene.CreateGameObject("Hud");
            hud.AddComponent<engine::RectTransform>();
            engine::Canvas& canvas = hud.AddComponent<engine::Canvas>();
            Set(canvas, "uiScaleMode", engine::CanvasScaleMode::ConstantPixelSize);
            engine::GameObject& pointers = scene.CreateGameObject("Pointers", &hud.GetTransform());
            pointers.AddComponent<engine::RectTransform>();
            engine::GameObject& pointer = scene.CreateGameObject("Pointer", &pointers.GetTransform());
            pointer.SetActive(false);
            pointer.AddComponent<engine::RectTransform>().SetSizeDelta({60, 60});
            pointer.AddComponent<engine::Image>();
            TargetPointer& component = hud.AddComponent<TargetPointer>();
            Set(component, "_angleOffset", -90.0f);  // the picture points up
            Set(component, "_pointer", engine::Ref<engine::RectTransform>(pointer.GetComponent<engine::RectTransform>()));
            Set(component, "_pointersParent", engine::Ref<engine::Transform>(&pointers.GetTransform()));
            return true;
        });
        run.engine.Scenes().LoadScene("level");
        run.engine.Tick();
        pointer = run.engine.Scenes().FindGameObject("Hud")->GetComponent<TargetPointer>();
    }

    AggressorWave& Wave(int index) {
        return *run.engine.Scenes().FindGameObject("Waves/Wave" + std::to_string(index))->GetComponent<AggressorWave>();
    }
    engine::Transform& Body(int wave, int enemy) {
        return run.engine.Scenes()
            .FindGameObject("Waves/Wave" + std::to_string(wave) + "/Enemy" + std::to_string(enemy) + "/Body")
            ->GetTransform();
    }
    void ClearWave(int index) {
        for (const engine::Ref<Aggressor>& each : std::vector<engine::Ref<Aggressor>>(Wave(index).Agresses())) {
            each->Dead();
        }
        for (int frame = 0; frame < 90; ++frame) {  // the delay after a wave's last enemy
            run.engine.Tick();
        }
    }
    int Shown() const {
        int shown = 0;
        for (const auto& each : pointer->Pointers()) {
            shown += each->GetGameObject().ActiveSelf() ? 1 : 0;
        }
        return shown;
    }

    game::test::TracedEngine run;
    TargetPointer* pointer = nullptr;
};

// Enemies in view have no pointer; one moved behind the camera and below it gets one on the
// bottom border pointing down, one far to the right one on the right border pointing right.
TEST_F(TargetPointerLevel, OffScreenEnemiesArePointedAtFromTheBorder) {
    Wave(0).ActiveWave();
    run.engine.Tick();
    ASSERT_EQ(pointer->Pointers().size(), 4u);
    EXPECT_EQ(Shown(), 0);

    Body(0, 1).SetPosition({-1.0f, 0.5f, -8.0f});  // behind, a little to the left, below the eye
    Body(0, 2).SetPosition({40.0f, 1.6f, 10.0f});  // far to the right
    run.engine.Tick();
    EXPECT_EQ(Shown(), 2);
    const engine::Transform& behind = pointer->Pointers()[1]->GetGameObject().GetTransform();
    const engine::Transform& right = pointer->Pointers()[2]->GetGameObject().GetTransform();
    EXPECT_NEAR(behind.Position().y, 30.0f, 1e-3f);  // the bottom border, inset by half its size
    EXPECT_LT(behind.Position().x, 270.0f);           // on the enemy's side, the left
    EXPECT_NEAR(right.Position().x, 540.0f - 30.0f, 1e-3f);
    // The picture points up at rest: turned, its up is the way to the enemy.
    const glm::vec3 downward = behind.Rotation() * glm::vec3(0, 1, 0);
    const glm::vec3 rightward = right.Rotation() * glm::vec3(0, 1, 0);
    EXPECT_LT(downward.y, -0.99f);
    EXPECT_GT(rightward.x, 0.99f);
    const auto lines = run.Lines("TargetPointer");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["count"], 2);
}

// The pointers grow to the largest wave and are reused: 4, then 7 (three more), then 2 (the first
// two, the rest hidden); the frames after a wave's last death leave none shown.
TEST_F(TargetPointerLevel, PointersGrowToTheLargestWaveAndAreReused) {
    Wave(0).ActiveWave();
    for (int e = 0; e < 4; ++e) {
        Body(0, e).SetPosition({0, 1.6f, -10.0f});
    }
    run.engine.Tick();
    EXPECT_EQ(Shown(), 4);
    ClearWave(0);
    EXPECT_EQ(Shown(), 0);
    ASSERT_EQ(&*WaveController::Instance()->GetCurrentWave(), &Wave(1));
    EXPECT_EQ(pointer->Pointers().size(), 7u);
    const engine::GameObject* first = &pointer->Pointers()[0]->GetGameObject();

    Wave(1).ActiveWave();
    ClearWave(1);
    EXPECT_EQ(pointer->Pointers().size(), 7u);
    Wave(2).ActiveWave();
    Body(2, 0).SetPosition({0, 1.6f, -10.0f});
    Body(2, 1).SetPosition({0, 1.6f, -10.0f});
    run.engine.Tick();
    EXPECT_EQ(pointer->Pointers().size(), 7u);
    EXPECT_EQ(&pointer->Pointers()[0]->GetGameObject(), first);
    EXPECT_TRUE(pointer->Pointers()[0]->GetGameObject().ActiveSelf());
    EXPECT_TRUE(pointer->Pointers()[1]->GetGameObject().ActiveSelf());
    EXPECT_EQ(Shown(), 2);
}

}  // namespace
