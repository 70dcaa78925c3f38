/*
 * Runs single tweens through a real engine and checks value, handle state and callback counts
 * after a known number of frames. A tween reads its start through the getter, writes each step
 * through the setter, and goes inactive when it completes, is killed or loses its target. The
 * tests cover the timeline (delay, loops, pause, time scale), the ways a tween can end, and the
 * transform shortcuts. Most use a linear ease, so the expected value is elapsed time over
 * duration.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {

// The length of one Tick in seconds, which the frame counts below build on: 15 frames are 0.25 s.
constexpr float FRAME = 1.0f / 60.0f;

class TweenTest : public ::testing::Test {
protected:
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Tick();
        }
    }

    // Leaves the ease at its default, so tests that check a value part of the way set Linear
    // themselves. The float is held by reference and must outlive the tween or the tween must be
    // killed first.
    Tween FloatTween(float& value, float end, float duration) {
        return Tween::To<float>([&value] { return value; }, [&value](float v) { value = v; }, end, duration);
    }

    Engine engine;
    // Built from engine, so it has to be declared after it.
    TweenSystem tweens{engine};
};

TEST_F(TweenTest, RunsFromTheStartValueToTheEndWithItsEaseAndCompletesOnce) {
    float value = 2.0f;
    int completed = 0;
    int updates = 0;
    Tween tween = FloatTween(value, 4.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    tween.OnUpdate([&] { ++updates; });
    Frames(15);
    // Half of the 30 frames take it half of the way from 2 to 4.
    EXPECT_NEAR(value, 3.0f, 1e-4f);
    EXPECT_TRUE(tween.IsActive());
    Frames(15);
    EXPECT_FLOAT_EQ(value, 4.0f);
    EXPECT_EQ(completed, 1);
    // One update per frame, the completing frame included.
    EXPECT_EQ(updates, 30);
    EXPECT_FALSE(tween.IsActive());
    Frames(5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    // Calls on a finished handle do nothing.
    tween.SetDelay(1.0f).Kill(true);
    // Kill(true) asks for completion, yet the count stays at 1 because the tween had already
    // ended.
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, GenericTweensDriveEveryValueKind) {
    glm::vec2 anchored{0.0f};
    Color colour = Color::White();
    Tween::To<glm::vec2>([&] { return anchored; }, [&](glm::vec2 v) { anchored = v; }, glm::vec2(10.0f, -20.0f), 0.25f)
        .SetEase(Ease::Linear);
    Tween::To<Color>([&] { return colour; }, [&](const Color& c) { colour = c; }, Color::Clear(), 0.25f)
        .SetEase(Ease::Linear);
    Frames(15);
    // Compared exactly: the last step has to land on the end value itself, with no rounding left
    // over.
    EXPECT_EQ(anchored, glm::vec2(10.0f, -20.0f));
    EXPECT_EQ(colour, Color::Clear());
}

TEST_F(TweenTest, DelayAndLoopsShapeTheTimeline) {
    struct Case {
        const char* name;
        float delay;
        int loops;
        LoopType type;
        int frames;
        // For the yoyo at frame 40, 30 frames go up and 10 come back, leaving 1 - 10/30 = 2/3. The
        // endless one has made 20 full loops by frame 600, an even number, so it is back at 0.
        float expected;
        bool active;
    };
    // A linear tween from 0 to 1 over 0.5 s (30 frames).
    const Case cases[] = {
        {"waiting out the delay", 0.5f, 1, LoopType::Restart, 30, 0.0f, true},
        {"half way after the delay", 0.5f, 1, LoopType::Restart, 45, 0.5f, true},
        {"restart, second loop", 0.0f, 2, LoopType::Restart, 45, 0.5f, true},
        {"restart, done", 0.0f, 2, LoopType::Restart, 60, 1.0f, false},
        {"yoyo, on the way back", 0.0f, 2, LoopType::Yoyo, 40, 2.0f / 3.0f, true},
        {"yoyo, back at the start", 0.0f, 2, LoopType::Yoyo, 60, 0.0f, false},
        {"for ever", 0.0f, -1, LoopType::Yoyo, 600, 0.0f, true},
    };
    for (const Case& test : cases) {
        float value = 0.0f;
        Tween tween = FloatTween(value, 1.0f, 0.5f).SetEase(Ease::Linear).SetDelay(test.delay).SetLoops(test.loops, test.type);
        Frames(test.frames);
        EXPECT_NEAR(value, test.expected, 1e-4f) << test.name;
        EXPECT_EQ(tween.IsActive(), test.active) << test.name;
        // The endless tween, and those stopped part of the way, still hold a reference to value,
        // which ends with this pass of the loop.
        tween.Kill();
    }
}

TEST_F(TweenTest, RealTimeTweensIgnoreTheTimeScale) {
    float game = 0.0f;
    float real = 0.0f;
    FloatTween(game, 1.0f, 1.0f).SetEase(Ease::Linear);
    FloatTween(real, 1.0f, 1.0f).SetEase(Ease::Linear).SetRealTime();
    // Set after both tweens exist, so the scale must be read while they run and not when they are
    // created.
    engine.GetTime().SetTimeScale(0.0f);
    Frames(31);
    EXPECT_FLOAT_EQ(game, 0.0f);
    EXPECT_NEAR(real, 31.0f * FRAME, 1e-4f);
}

TEST_F(TweenTest, TweenDiesWithItsTargetWithoutCompleting) {
    GameObject& button = CreateGameObject("button");
    bool completed = false;
    Tween pop = TransformTween::Scale(button.GetTransform(), 2.0f, 1.0f).OnComplete([&] { completed = true; });
    Frames(10);
    // No SetTarget was called: the shortcut itself ties the tween to the button, which is also why
    // destroying the button ends it.
    EXPECT_TRUE(Tween::IsTweening(button));
    Destroy(&button);
    Frames(2);
    EXPECT_FALSE(pop.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, KillStopsWhereItIsOrCompletesOnRequest) {
    GameObject& panel = CreateGameObject("panel");
    float value = 0.0f;
    int completed = 0;
    Tween stopped = FloatTween(value, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Frames(30);
    stopped.Kill();
    Frames(30);
    // Half a second of the one-second tween had run; the 30 frames after the kill add nothing.
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    EXPECT_EQ(completed, 0);

    Tween finished = FloatTween(value, 3.0f, 1.0f).SetTarget(panel).OnComplete([&] { ++completed; });
    FloatTween(value, 3.0f, 1.0f).SetTarget(panel);
    // No frame has run since these two were created, so completing them must write the end value
    // itself. Both are counted, but only the first has a callback, hence one completion.
    EXPECT_EQ(Tween::KillAll(panel, true), 2);
    EXPECT_FLOAT_EQ(value, 3.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(finished.IsActive());

    // A callback may kill its own tween.
    Tween self;
    // The lambda holds self by reference and first runs in a later Tick, when the assignment is
    // done and self names this tween.
    self = FloatTween(value, 0.0f, 1.0f).OnUpdate([&] { self.Kill(); });
    // Far short of the 60 frames the tween lasts, so it can only have ended through its own
    // callback.
    Frames(2);
    EXPECT_FALSE(self.IsActive());
}

TEST_F(TweenTest, PausedTweensHoldTheirTime) {
    float value = 0.0f;
    Tween tween = FloatTween(value, 1.0f, 1.0f).SetEase(Ease::Linear);
    Frames(30);
    tween.Pause();
    Frames(30);
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_NEAR(tween.Elapsed(), 0.5f, 1e-4f);
    tween.Play();
    // Together with the 30 frames before the pause this makes the full second; the paused frames
    // do not count.
    Frames(30);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenTest, FromSetsTheStartAtOnce) {
    GameObject& button = CreateGameObject("button");
    TransformTween::Scale(button.GetTransform(), 1.0f, 0.5f).From(glm::vec3(0.0f)).SetEase(Ease::Linear).SetDelay(0.5f);
    // Checked before any frame has run and with a delay still to wait out: without this the button
    // would show at its old scale until the tween began.
    EXPECT_EQ(button.GetTransform().LocalScale(), glm::vec3(0.0f));
    // 0.75 s less the delay of 0.5 s leaves 0.25 s, half of the duration.
    Frames(45);
    EXPECT_NEAR(button.GetTransform().LocalScale().x, 0.5f, 1e-4f);
}

TEST_F(TweenTest, TransformShortcutsMoveInWorldOrLocalSpaceAndTurnTheShortWay) {
    GameObject& parent = CreateGameObject("parent");
    // Moves the parent off the origin so that world and local targets differ: the same vector ends
    // at x = 0 for Move and at x = 10 for LocalMove.
    parent.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    GameObject& world = CreateGameObject("world", &parent.GetTransform());
    GameObject& local = CreateGameObject("local", &parent.GetTransform());
    GameObject& turner = CreateGameObject("turner");
    turner.GetTransform().SetEulerAngles({0.0f, 170.0f, 0.0f});
    TransformTween::Move(world.GetTransform(), {0.0f, 2.0f, 0.0f}, 0.5f);
    TransformTween::LocalMove(local.GetTransform(), {0.0f, 2.0f, 0.0f}, 0.5f);
    TransformTween::Rotate(turner.GetTransform(), {0.0f, -170.0f, 0.0f}, 0.5f).SetEase(Ease::Linear);
    Frames(15);
    // Half way from 170 to 190 (= -170) degrees, through 180 rather than back through 0.
    EXPECT_NEAR(std::abs(turner.GetTransform().EulerAngles().y), 180.0f, 0.05f);
    Frames(15);
    EXPECT_NEAR(glm::distance(world.GetTransform().Position(), glm::vec3(0.0f, 2.0f, 0.0f)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(local.GetTransform().Position(), glm::vec3(10.0f, 2.0f, 0.0f)), 0.0f, 1e-4f);
    // The remainder removes whole turns, so 190 and -170 both count as arrived.
    EXPECT_NEAR(std::remainder(turner.GetTransform().EulerAngles().y + 170.0f, 360.0f), 0.0f, 0.05f);
}

}  // namespace
}  // namespace engine
