#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

#include "engine/core/FrameClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Transform.h"
#include "engine/platform/InputEventSource.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Screen.h"
#include "game/core/GameLoop.h"
#include "game/player/Control.h"
#include "game/player/ControlSystem.h"
#include "game/player/Player.h"
#include "game/player/PlayerShoot.h"
#include "tests/game/GameTestSupport.h"

namespace {

using game::test::Set;

// One finger, moved by the test between frames.
class Finger : public engine::InputEventSource {
public:
    void Down(glm::vec2 position) { Add(engine::InputEvent::Type::FingerDown, position); }
    void MoveTo(glm::vec2 position) { Add(engine::InputEvent::Type::FingerMove, position); }
    void Up() { Add(engine::InputEvent::Type::FingerUp, _position); }
    // The mouse, with no button held.
    void Hover(glm::vec2 position) { Add(engine::InputEvent::Type::MouseMove, position); }

    void PollEvents(std::vector<engine::InputEvent>& events) override {
        events.insert(events.end(), _pending.begin(), _pending.end());
        _pending.clear();
    }

private:
    void Add(engine::InputEvent::Type type, glm::vec2 position) {
        engine::InputEvent event;
        event.type = type;
        event.position = position;
        _pending.push_back(event);
        _position = position;
    }

    std::vector<engine::InputEvent> _pending;
    glm::vec2 _position{0.0f};
};

// The hero with the walk hooks a walking component would use.
class WalkingHero : public Player {
    QUIVER_COMPONENT(WalkingHero)

public:
    void BeginWalk() { PrepareForMoving(); }
    void EndWalk() { StopMoving(); }
};

// The middle of the default 540 × 960 screen, well away from the edge bands.
constexpr glm::vec2 MIDDLE{270.0f, 480.0f};
// The default gain: a pixel of drag turns 8 / 60 degrees.
constexpr float DEGREES_PER_PIXEL = 8.0f / 60.0f;

// A hero with a camera pivot turned by the control, at a chosen frame rate. The pivot follows
// the drag's target at once (a large blend factor), so what it shows is the drag's own turn.
class ControlFixture {
public:
    explicit ControlFixture(double frameSeconds = 1.0 / 60.0, bool withShooting = false)
        : run(std::make_unique<engine::FixedFrameClock>(frameSeconds)) {
        engine::Log::SetQuiet(true);
        engine::Trace::KeepInMemory(true);
        engine::Trace::ClearLines();
        engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
        input.SetEventSource(&finger);
        run.Scenes().RegisterScene("level", [withShooting](engine::Scene& scene, std::string&) {
            scene.CreateGameObject("GameLoop").AddComponent<GameLoop>();
            scene.CreateGameObject("Control").AddComponent<Control>();
            engine::GameObject& heroObject = scene.CreateGameObject("Hero");
            engine::GameObject& pivot = scene.CreateGameObject("Pivot", &heroObject.GetTransform());
            ControlSystem& control = scene.CreateGameObject("ControlSystem").AddComponent<ControlSystem>();
            Set(control, "holder", engine::Ref<engine::Transform>(&pivot.GetTransform()));
            Set(control, "_lerpSpeed", 1e6f);
            heroObject.AddComponent<WalkingHero>();
            if (withShooting) {
                PlayerShoot& shoot = heroObject.AddComponent<PlayerShoot>();
                Set(shoot, "_controlSystem", engine::Ref<ControlSystem>(&control));
                Set(shoot, "_lookTransform", engine::Ref<engine::Transform>(&pivot.GetTransform()));
            }
            return true;
        });
        run.Scenes().LoadScene("level");
        run.Tick();
        hero = static_cast<WalkingHero*>(Player::Instance());
        pivot = &run.Scenes().FindGameObject("Hero/Pivot")->GetTransform();
        control = run.Scenes().FindGameObject("ControlSystem")->GetComponent<ControlSystem>();
    }
    ~ControlFixture() {
        engine::Trace::KeepInMemory(false);
        engine::Log::SetQuiet(false);
    }

    void Frames(int count) {
        for (; count > 0; --count) {
            run.Tick();
        }
    }
    // Drags by `pixels` in `steps` equal moves, one a frame.
    void Drag(glm::vec2 from, glm::vec2 pixels, int steps) {
        for (int step = 1; step <= steps; ++step) {
            finger.MoveTo(from + pixels * (static_cast<float>(step) / static_cast<float>(steps)));
            run.Tick();
        }
    }
    // Signed degrees: negative to the left, and when the view looks up.
    float Yaw() const { return Signed(pivot->LocalEulerAngles().y); }
    float Pitch() const { return Signed(pivot->LocalEulerAngles().x); }
    static float Signed(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }
    int StanceEvents() const {
        int count = 0;
        for (const std::string& line : engine::Trace::Lines()) {
            const nlohmann::json parsed = engine::Trace::Parse(line);
            count += parsed.value("source", "") == "ControlSystem" && parsed.value("event", "") == "ToFightingStance";
        }
        return count;
    }

    engine::Engine run;
    engine::InputSystem input{run};
    engine::PhysicsWorld physics{run};
    Finger finger;
    WalkingHero* hero = nullptr;
    engine::Transform* pivot = nullptr;
    ControlSystem* control = nullptr;
};

TEST(ControlSystem, ADragTurnsTheSameAnglePerPixelAtAnyFrameRate) {
    struct Case {
        double fps;
        glm::vec2 drag;  // pixels, y up
        int steps;
    };
    const Case cases[] = {
        {30.0, {30.0f, 15.0f}, 3},   {60.0, {30.0f, 15.0f}, 6},   {120.0, {30.0f, 15.0f}, 12},
        {30.0, {-60.0f, -30.0f}, 10}, {60.0, {-60.0f, -30.0f}, 1}, {120.0, {-60.0f, -30.0f}, 20},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testing::Message() << testCase.fps << " fps, drag " << testCase.drag.x << ", " << testCase.drag.y);
        ControlFixture fixture(1.0 / testCase.fps);
        fixture.finger.Down(MIDDLE);
        fixture.Frames(1);
        fixture.Drag(MIDDLE, testCase.drag, testCase.steps);
        fixture.Frames(10);  // held still: no further turn
        // Rightwards turns right; upwards looks up (lowers the pitch).
        EXPECT_NEAR(fixture.Yaw(), testCase.drag.x * DEGREES_PER_PIXEL, 0.01f);
        EXPECT_NEAR(fixture.Pitch(), -testCase.drag.y * DEGREES_PER_PIXEL, 0.01f);
    }
}

TEST(ControlSystem, AFingerInAnEdgeBandTurnsAtASteadyRatePerSecondToTheLimit) {
    for (const double fps : {30.0, 60.0, 120.0}) {
        SCOPED_TRACE(testing::Message() << fps << " fps");
        ControlFixture fixture(1.0 / fps);
        fixture.finger.Down({530.0f, 20.0f});  // the bottom right corner: right and down
        fixture.Frames(static_cast<int>(fps));  // one second: autoMoveSpeed × gain = 8 degrees
        EXPECT_NEAR(fixture.Yaw(), 8.0f, 0.2f);
        EXPECT_NEAR(fixture.Pitch(), 8.0f, 0.2f);
        fixture.Frames(static_cast<int>(fps) * 4);
        EXPECT_NEAR(fixture.Yaw(), 30.0f, 0.01f);  // rightY
        EXPECT_NEAR(fixture.Pitch(), 30.0f, 0.01f);  // -downX
    }
}

TEST(ControlSystem, AFingerHeldThroughTheStartOfAWalkResumesTheDragOnceTheViewIsBack) {
    ControlFixture fixture;
    fixture.finger.Down(MIDDLE);
    fixture.Frames(1);
    fixture.Drag(MIDDLE, {60.0f, 0.0f}, 4);
    ASSERT_NEAR(fixture.Yaw(), 8.0f, 0.01f);

    fixture.hero->BeginWalk();
    fixture.Frames(30);  // the view turns back at a radian per second
    EXPECT_NEAR(fixture.Yaw(), 0.0f, 0.1f);

    const glm::vec2 held = MIDDLE + glm::vec2{60.0f, 0.0f};
    fixture.Drag(held, {30.0f, 0.0f}, 3);
    EXPECT_NEAR(fixture.Yaw(), 4.0f, 0.1f);
    EXPECT_EQ(fixture.StanceEvents(), 1);  // the same touch: no second stance
}

TEST(ControlSystem, AWalkAfterTheFingerLiftedReturnsTheViewAndStartsNoDrag) {
    ControlFixture fixture;
    fixture.finger.Down(MIDDLE);
    fixture.Frames(1);
    fixture.Drag(MIDDLE, {60.0f, 0.0f}, 4);
    fixture.finger.Up();
    fixture.Frames(1);
    fixture.hero->BeginWalk();
    fixture.Frames(30);
    ASSERT_NEAR(fixture.Yaw(), 0.0f, 0.1f);
    fixture.finger.Hover(MIDDLE + glm::vec2{90.0f, 0.0f});
    fixture.Frames(5);
    EXPECT_NEAR(fixture.Yaw(), 0.0f, 0.1f);
}

// Run under the sanitize preset, these read freed memory if a routine keeps the object it found
// before a wait.
TEST(ControlSystem, ThePivotOrTheTuningDestroyedWhileTheViewMovesStopsNothingElse) {
    enum class Gone { PivotWhileDragging, TuningWhileDragging, PivotWhileReturning };
    for (const Gone gone : {Gone::PivotWhileDragging, Gone::TuningWhileDragging, Gone::PivotWhileReturning}) {
        SCOPED_TRACE(static_cast<int>(gone));
        ControlFixture fixture;
        fixture.finger.Down(MIDDLE);
        fixture.Frames(1);
        fixture.Drag(MIDDLE, {30.0f, 0.0f}, 3);
        if (gone == Gone::PivotWhileReturning) {
            fixture.hero->BeginWalk();
            fixture.Frames(1);
        }
        const char* path = gone == Gone::TuningWhileDragging ? "Control" : "Hero/Pivot";
        engine::Destroy(fixture.run.Scenes().FindGameObject(path));
        fixture.Frames(1);
        fixture.Drag(MIDDLE + glm::vec2{30.0f, 0.0f}, {30.0f, 0.0f}, 3);
        fixture.finger.Up();
        fixture.Frames(40);
        if (gone == Gone::TuningWhileDragging) {
            // A fresh tuning with the defaults takes over, for this drag and the next.
            EXPECT_NEAR(fixture.Yaw(), 8.0f, 0.01f);
            fixture.finger.Down(MIDDLE);
            fixture.Frames(1);
            fixture.Drag(MIDDLE, {30.0f, 0.0f}, 3);
            EXPECT_NEAR(fixture.Yaw(), 12.0f, 0.01f);
            EXPECT_EQ(fixture.StanceEvents(), 2);
        }
    }
}

TEST(ControlSystem, AFingerPutDownDuringAWalkTakesTheStanceOnlyOnArrival) {
    ControlFixture fixture(1.0 / 60.0, true);
    const PlayerShoot* shoot = fixture.hero->GetGameObject().GetComponent<PlayerShoot>();
    fixture.hero->BeginWalk();
    fixture.Frames(2);
    fixture.finger.Down(MIDDLE);
    fixture.Frames(30);
    EXPECT_EQ(fixture.StanceEvents(), 1);  // the control asks...
    EXPECT_FALSE(shoot->InFightingStance());  // ...but the hero walks on
    EXPECT_FALSE(fixture.hero->ReadyToShoot());
    fixture.hero->EndWalk();
    fixture.Frames(30);
    EXPECT_TRUE(shoot->InFightingStance());
    EXPECT_TRUE(fixture.hero->ReadyToShoot());
}

}  // namespace
