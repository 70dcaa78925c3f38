/*
 * Pins down the order of an engine frame and the way time is handed out within it. A system and a
 * component append a line to one shared list from each of their hooks, and the test compares that
 * list with the full expected sequence after a tick. The time tests check when a new time scale
 * takes effect and how many fixed steps a frame gets.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/SceneObjects.h"

namespace engine {
namespace {

// Shared by the system, the component and its routines, so that their calls interleave in one
// sequence; it must be cleared before each recorded stretch.
std::vector<std::string> g_order;

class PhaseLog : public EngineSystem {
public:
    void BeginFrame() override { g_order.push_back("system.BeginFrame"); }
    void FixedStep(float) override { g_order.push_back("system.FixedStep"); }
    void UiEvents() override { g_order.push_back("system.UiEvents"); }
    void NavigationStep() override { g_order.push_back("system.NavigationStep"); }
    void AnimationStep() override { g_order.push_back("system.AnimationStep"); }
    void TweenStep() override { g_order.push_back("system.TweenStep"); }
    void CameraStep() override { g_order.push_back("system.CameraStep"); }
    void Render() override { g_order.push_back("system.Render"); }
    void OnSceneUnloading(Scene& scene) override { g_order.push_back("system.Unloading " + scene.Name()); }
};

class Everything : public Component {
    QUIVER_COMPONENT(Everything)

protected:
    void Awake() override { g_order.push_back("Awake"); }
    void OnEnable() override { g_order.push_back("OnEnable"); }
    // The routines start here, ahead of the first fixed step, so the fixed-step and end-of-frame
    // waits already end within the same frame, while the next-frame wait first ends one frame
    // later.
    void Start() override {
        g_order.push_back("Start");
        StartRoutine(Waits<WaitFixedStep>("routine.FixedStep"));
        StartRoutine(Waits<WaitNextFrame>("routine.NextFrame"));
        StartRoutine(Waits<WaitEndOfFrame>("routine.EndOfFrame"));
    }
    void FixedUpdate() override { g_order.push_back("FixedUpdate"); }
    void Update() override { g_order.push_back("Update"); }
    void LateUpdate() override { g_order.push_back("LateUpdate"); }
    void OnDisable() override { g_order.push_back("OnDisable"); }
    void OnDestroy() override { g_order.push_back("OnDestroy"); }

private:
    // Logs after each wait, never before the first, so an entry marks the moment a wait ended. The
    // loop has no end; the routine stops with its component. The name is kept as a pointer across
    // suspensions, so it must outlive the routine, as string literals do.
    template <typename Wait>
    Routine Waits(const char* name) {
        for (;;) {
            co_await Wait();
            g_order.push_back(name);
        }
    }
};

TEST(FrameOrder, OneFrameRunsEveryPhaseInOrder) {
    g_order.clear();
    Engine engine;
    PhaseLog phases;
    // Added before the level is loaded, so that the system hears the initial "Untitled" scene
    // being unloaded.
    engine.AddSystem(phases);
    engine.Scenes().RegisterScene("level", [](Scene& scene, std::string&) {
        scene.CreateGameObject("everything").AddComponent<Everything>();
        return true;
    });
    engine.Scenes().LoadScene("level");
    engine.Tick();
    // Awake and OnEnable come before the frame's first phase, but Start waits until after
    // BeginFrame. No routine.NextFrame appears yet.
    EXPECT_THAT(g_order, ::testing::ElementsAre(
                             "system.Unloading Untitled", "Awake", "OnEnable", "system.BeginFrame", "Start",
                             "FixedUpdate", "routine.FixedStep", "system.FixedStep", "system.UiEvents", "Update",
                             "system.NavigationStep", "system.AnimationStep", "system.TweenStep",
                             "system.CameraStep", "LateUpdate", "system.Render", "routine.EndOfFrame"));

    g_order.clear();
    // Destroying is deferred: the object still takes part in the whole next frame, and OnDisable
    // and OnDestroy come last, even after the end-of-frame routines.
    Destroy(engine.Scenes().FindGameObject("everything"));
    engine.Tick();
    EXPECT_THAT(g_order, ::testing::ElementsAre(
                             "system.BeginFrame", "FixedUpdate", "routine.FixedStep", "system.FixedStep",
                             "system.UiEvents", "Update", "routine.NextFrame", "system.NavigationStep",
                             "system.AnimationStep", "system.TweenStep", "system.CameraStep", "LateUpdate",
                             "system.Render", "routine.EndOfFrame", "OnDisable", "OnDestroy"));
    // The system is declared after the engine and so is destroyed before it; removing it first
    // keeps the engine from holding on to a dead system.
    engine.RemoveSystem(phases);
}

TEST(FrameOrder, TimeScaleWrittenMidFrameAppliesFromTheNextFrame) {
    Engine engine;
    Time& time = engine.GetTime();
    engine.Tick();
    EXPECT_EQ(time.FrameCount(), 1);
    EXPECT_FLOAT_EQ(time.DeltaTime(), 1.0f / 60.0f);
    time.SetTimeScale(0.5f);
    // TimeScale shows the new value at once, while FrameTimeScale and DeltaTime stay fixed for the
    // running frame, so all code in one frame sees the same step.
    EXPECT_FLOAT_EQ(time.TimeScale(), 0.5f);
    EXPECT_FLOAT_EQ(time.FrameTimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(time.DeltaTime(), 1.0f / 60.0f);
    engine.Tick();
    EXPECT_FLOAT_EQ(time.DeltaTime(), 1.0f / 120.0f);
    EXPECT_FLOAT_EQ(time.UnscaledDeltaTime(), 1.0f / 60.0f);
    // Game time adds up scaled deltas, 1/60 + 0.5/60 = 1.5/60, while real time ignores the scale
    // and reaches 2/60.
    EXPECT_NEAR(time.GameTime(), 1.5 / 60.0, 1e-9);
    EXPECT_NEAR(time.RealTime(), 2.0 / 60.0, 1e-9);
    time.SetTimeScale(-1.0f);  // refused
    EXPECT_FLOAT_EQ(time.TimeScale(), 0.5f);
}

// Scaled time is saved up and paid out in fixed steps of 1/60 second. At half scale a frame adds
// 1/120, so the first frame gets no step and the second gets one; at scale 0 nothing ever falls
// due.
TEST(FrameOrder, FixedStepsFollowScaledTimeWithACap) {
    struct Case {
        double realDelta;
        float scale;
        std::vector<int> stepsPerFrame;
    };
    const Case cases[] = {
        {1.0 / 60.0, 1.0f, {1, 1, 1, 1}},
        {1.0 / 60.0, 0.5f, {0, 1, 0, 1}},
        {1.0 / 30.0, 1.0f, {2, 2, 2, 2}},
        {1.0 / 60.0, 0.0f, {0, 0, 0, 0}},
        {1.0 / 120.0, 1.0f, {0, 1, 0, 1}},
        // A stall counts as a third of a second: 20 steps due, at most 8 run, the rest dropped.
        {2.0, 1.0f, {8, 8, 8, 8}},
    };
    for (const Case& c : cases) {
        // A new Time for each case, so that no saved-up remainder carries over from the one
        // before.
        Time time;
        time.SetTimeScale(c.scale);
        std::vector<int> steps;
        for (size_t frame = 0; frame < c.stepsPerFrame.size(); ++frame) {
            steps.push_back(time.BeginFrame(c.realDelta));
        }
        EXPECT_EQ(steps, c.stepsPerFrame) << "delta " << c.realDelta << " scale " << c.scale;
    }
}

}  // namespace
}  // namespace engine
