/*
 * Plays sequences through a real engine, one Tick per frame of 1/60 s, and compares the tweened
 * floats, the callback log and the handles with times worked out by hand. Tweens and sequences are
 * created without naming a system, so the fixture sets up the engine and its tween system first.
 * Callbacks write their name and frame number to a shared log, which shows both their order and
 * their timing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneObjects.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {

class SequenceTest : public ::testing::Test {
protected:
    // The counter moves after Tick returns, so a callback that runs inside Tick still sees the
    // number of frames finished before it.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Tick();
            ++frame;
        }
    }

    // The lambdas keep a reference to value, which must outlive the tween. With a linear ease the
    // value follows elapsed time directly, so expectations are plain fractions.
    static Tween Linear(float& value, float end, float duration) {
        return Tween::To<float>([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }

    // Adds one because the current frame is not counted yet: a callback in the very first Tick
    // logs "@1".
    std::function<void()> Note(const char* what) {
        return [this, what] { log.push_back(std::string(what) + " @" + std::to_string(frame + 1)); };
    }

    Engine engine;
    // Declared after engine because it is built from it, and so destroyed before it.
    TweenSystem tweens{engine};
    std::vector<std::string> log;
    int frame = 0;
};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacksLayOutTheTimeline) {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    Sequence sequence = Sequence::Create();
    // The times fall between frames on purpose: 0.76 s is 45.6 frames and fires on frame 46, 0.105
    // s is 6.3 and fires on 7. A small rounding error in the summed time cannot move a callback to
    // another frame.
    sequence.Append(Linear(x, 1.0f, 0.5f))           // 0 .. 0.5
        .AppendInterval(0.26f)                       // .. 0.76
        .AppendCallback(Note("mid"))                 // at 0.76, frame 46
        .Append(Linear(y, 1.0f, 0.5f))               // 0.76 .. 1.26
        .Join(Linear(z, 1.0f, 0.25f))                // 0.76 .. 1.01
        .InsertCallback(0.105f, Note("early"));      // frame 7
    sequence.OnComplete(Note("done"));               // 1.26, frame 76
    EXPECT_NEAR(sequence.Duration(), 1.26f, 1e-6f);

    Frames(15);
    EXPECT_NEAR(x, 0.5f, 1e-4f);
    Frames(45);  // 1.0 s
    EXPECT_FLOAT_EQ(x, 1.0f);
    // The second pair began at 0.76 s, so both have run for 0.24 s: y is at 0.48 and z, with half
    // the duration, at 0.96.
    EXPECT_NEAR(y, 0.24f / 0.5f, 1e-3f);
    EXPECT_NEAR(z, 0.24f / 0.25f, 1e-3f);
    Frames(30);
    EXPECT_FLOAT_EQ(y, 1.0f);
    EXPECT_FLOAT_EQ(z, 1.0f);
    // The log follows the timeline, not the order of the calls: "early" was added last and fires
    // first.
    EXPECT_THAT(log, ::testing::ElementsAre("early @7", "mid @46", "done @76"));
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(SequenceTest, RealTimeSequenceRunsOnWhenGameTimeIsSlowed) {
    float gameValue = 0.0f;
    float realValue = 0.0f;
    bool gameDone = false;
    bool realDone = false;
    Sequence game = Sequence::Create();
    game.AppendInterval(0.25f).Append(Linear(gameValue, 1.0f, 0.5f));
    game.OnComplete([&] { gameDone = true; });
    Sequence real = Sequence::Create();
    real.AppendInterval(0.25f).Append(Linear(realValue, 1.0f, 0.5f));
    real.SetRealTime().OnComplete([&] { realDone = true; });

    engine.GetTime().SetTimeScale(0.5f);
    // The real sequence is past its 0.25 s interval and half way through its tween, while the game
    // sequence has just reached the end of its interval.
    Frames(30);  // 0.5 real seconds, 0.25 game seconds
    EXPECT_NEAR(realValue, 0.5f, 1e-3f);
    EXPECT_NEAR(gameValue, 0.0f, 1e-3f);
    Frames(30);
    EXPECT_TRUE(realDone);
    EXPECT_FALSE(gameDone);
    EXPECT_NEAR(gameValue, 0.5f, 1e-3f);
    // The game sequence lasts 0.75 game seconds, which is 90 frames at half speed; these frames
    // bring the total to 121.
    Frames(61);
    EXPECT_TRUE(gameDone);
}

TEST_F(SequenceTest, LoopsReplayCallbacksAndTweensFromTheirStart) {
    float value = 0.0f;
    Sequence sequence = Sequence::Create();
    // The second tween reads its start when its turn comes, not when it is appended; otherwise it
    // would run from 0 and not from 1.
    sequence.Append(Linear(value, 1.0f, 0.5f)).Append(Linear(value, 3.0f, 0.5f)).AppendCallback(Note("loop"));
    sequence.SetLoops(2, LoopType::Restart);
    Frames(45);
    EXPECT_NEAR(value, 2.0f, 1e-3f);  // the second tween starts from where the first ended
    Frames(30);                       // 1.25 s: second loop, a quarter into the first tween
    // The first tween runs from 0 again, although value stood at 3 when the loop began. Reading
    // the start afresh would give 2 here, half way from 3 to 1.
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    Frames(46);
    EXPECT_FLOAT_EQ(value, 3.0f);
    EXPECT_THAT(log, ::testing::ElementsAre("loop @60", "loop @120"));

    float swing = 0.0f;
    Sequence yoyo = Sequence::Create();
    yoyo.Append(Linear(swing, 1.0f, 0.5f)).SetLoops(2, LoopType::Yoyo);
    Frames(45);
    EXPECT_NEAR(swing, 0.5f, 1e-3f);  // on the way back
    // The value 0.5 above would also fit a restarting loop; only the return to 0 tells the two
    // apart.
    Frames(15);
    EXPECT_NEAR(swing, 0.0f, 1e-3f);
}

TEST_F(SequenceTest, CompletingAManyLoopSequenceEndsWhereItsLastLoopEnds) {
    struct Case {
        LoopType type;
        int loops;
        float expected;
    };
    // A yoyo ends at its start after an even number of loops and at its end after an odd number.
    const Case cases[] = {{LoopType::Restart, 10, 1.0f}, {LoopType::Yoyo, 10, 0.0f}, {LoopType::Yoyo, 9, 1.0f}};
    for (const Case& test : cases) {
        float value = 0.0f;
        Sequence sequence = Sequence::Create();
        sequence.Append(Linear(value, 1.0f, 0.5f)).SetLoops(test.loops, test.type);
        Frames(10);
        // Called 10 frames in, still inside the first loop of 30 frames, so the loops left have to
        // be accounted for without being played.
        sequence.Complete();
        EXPECT_FLOAT_EQ(value, test.expected) << test.loops << (test.type == LoopType::Yoyo ? " yoyo" : " restart");
    }
}

TEST_F(SequenceTest, SequencesNestAndInnerCallbacksFollowTheOuterTime) {
    float value = 0.0f;
    Sequence inner = Sequence::Create();
    inner.Append(Linear(value, 1.0f, 0.25f)).AppendCallback(Note("inner"));
    Sequence outer = Sequence::Create();
    outer.AppendInterval(0.1f).Append(inner).AppendCallback(Note("outer"));
    outer.SetRealTime();
    // Game time stands still and the inner sequence was not set to real time, so it can advance
    // only through the outer one.
    engine.GetTime().SetTimeScale(0.0f);
    EXPECT_NEAR(outer.Duration(), 0.35f, 1e-6f);
    Frames(13);  // 0.2167 s: 0.1167 s into the inner sequence
    EXPECT_NEAR(value, 0.1167f / 0.25f, 1e-3f);
    Frames(10);
    EXPECT_FLOAT_EQ(value, 1.0f);
    // Both callbacks are due at 0.35 s, which is frame 21; the inner one comes first.
    EXPECT_THAT(log, ::testing::ElementsAre("inner @21", "outer @21"));
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, SequenceOwnsItsTweensAndDiesWithItsTarget) {
    GameObject& screen = CreateGameObject("screen");
    float value = 0.0f;
    bool completed = false;
    Tween child = Linear(value, 1.0f, 1.0f);
    Sequence sequence = Sequence::Create();
    sequence.Append(child).SetTarget(screen);
    sequence.OnComplete([&] { completed = true; });
    // A tween that is already in a sequence, or has moved, cannot join another.
    Sequence other = Sequence::Create();
    other.Append(child);
    // The refused tween adds no length either.
    EXPECT_FLOAT_EQ(other.Duration(), 0.0f);
    child.Kill();  // refused: the sequence owns it
    EXPECT_TRUE(child.IsActive());

    Frames(30);
    Destroy(&screen);
    Frames(2);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_FALSE(child.IsActive());
    EXPECT_FALSE(completed);
    // The tween was half way when its target went, so a tween still running would move value in
    // the next frames.
    const float held = value;
    Frames(10);
    EXPECT_FLOAT_EQ(value, held);
}

}  // namespace
}  // namespace engine
