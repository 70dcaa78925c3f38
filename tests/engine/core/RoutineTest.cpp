/*
 * Drives coroutine routines through whole engine frames and checks when each one starts, resumes
 * and ends. Runner's routines and frame hooks append to one list of notes stamped with the frame
 * number, so a single comparison covers both order and timing. A routine started between ticks is
 * stamped with the last finished frame, or 0 before the first tick. The tests then cover time
 * scaling, nesting, stopping, owner lifetime and reuse of coroutine memory.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/FramePool.h"
#include "engine/core/SceneObjects.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// A component whose routines note what happened, with the frame it happened in.
class Runner : public Component {
    QUIVER_COMPONENT(Runner)

public:
    std::vector<std::string> notes;
    bool flag = false;

    // Appends the current frame count, so "next begin" noted after one tick reads "next begin@1".
    void Note(const std::string& what) { notes.push_back(what + "@" + std::to_string(GetTime().FrameCount())); }

    // Both parameters are taken by value because they must live in the coroutine frame: name is
    // read again after the suspension, when the caller's temporaries are gone. The factory builds
    // the wait inside the running routine, right where it is awaited.
    Routine Wait(std::string name, std::function<detail::SimpleWait()> makeWait) {
        Note(name + " begin");
        co_await makeWait();
        Note(name + " end");
    }
    Routine GameSeconds(double seconds) {
        co_await WaitGameSeconds(seconds);
        Note("game");
    }
    Routine RealSeconds(double seconds) {
        co_await WaitRealSeconds(seconds);
        Note("real");
    }
    // Notes before it waits, so starting it gives one note at once and each later resume gives one
    // more.
    Routine Forever(std::string name) {
        for (;;) {
            Note(name);
            co_await WaitNextFrame();
        }
    }
    Routine Until() {
        co_await WaitUntil([this] { return flag; });
        Note("until");
    }
    Routine While() {
        co_await WaitWhile([this] { return flag; });
        Note("while");
    }
    // Recurses after its own wait, so each level costs one frame on the way down. With depth 1
    // started at frame 0, level 0 begins at frame 1 and ends at frame 2.
    Routine Inner(int depth) {
        Note("inner " + std::to_string(depth) + " begin");
        co_await WaitNextFrame();
        if (depth > 0) {
            co_await Inner(depth - 1);
        }
        Note("inner " + std::to_string(depth) + " end");
    }
    Routine Outer() {
        co_await Inner(1);
        Note("outer end");
    }
    Routine Immediate() {
        Note("immediate");
        co_return;
    }
    Routine AwaitsImmediate() {
        co_await Immediate();
        Note("after immediate");
    }
    // The first wait is needed because self is assigned from StartRoutine's return value, which
    // arrives after the routine has already run to that wait. Stopping does not unwind the running
    // body: it carries on to the next co_await and is not resumed from there.
    Routine StopsItself() {
        Note("before stop");
        co_await WaitNextFrame();
        StopRoutine(self);
        Note("after stop, same run");
        co_await WaitNextFrame();
        Note("never");
    }
    Routine WaitsFor(RoutineHandle other) {
        co_await WaitRoutine(other);
        Note("other ended");
    }
    // Stops its own owner while it is running, so the routine has to survive until its next
    // co_await and go no further.
    Routine Deactivates() {
        Note("deactivating");
        GetGameObject().SetActive(false);
        co_await WaitNextFrame();
        Note("never");
    }

    // Set by the test from StartRoutine's result; StopsItself reads it one frame later.
    RoutineHandle self;

protected:
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
};

class RoutineTest : public ::testing::Test {
protected:
    RoutineTest() : runner(engine.Scenes().ActiveScene().CreateGameObject("runner").AddComponent<Runner>()) {}

    void Ticks(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Tick();
        }
    }
    // Drops the notes written by the frame hooks so that tests can compare routine notes alone. A
    // note is dropped by its prefix, so a routine name beginning with "Update", "LateUpdate" or
    // "FixedUpdate" would vanish as well.
    std::vector<std::string> RoutineNotes() const {
        std::vector<std::string> result;
        for (const std::string& note : runner.notes) {
            // rfind with position 0 can match only at the start of the string, which makes it a
            // prefix test.
            if (note.rfind("Update", 0) != 0 && note.rfind("LateUpdate", 0) != 0 && note.rfind("FixedUpdate", 0) != 0) {
                result.push_back(note);
            }
        }
        return result;
    }

    // Must stay declared before runner: members are initialized in declaration order, and runner
    // is bound to a component created through this engine.
    Engine engine;
    Runner& runner;
};

TEST_F(RoutineTest, RunsSynchronouslyToItsFirstWait) {
    engine.Tick();
    // Started after the tick, yet "next begin" is noted without another one, because StartRoutine
    // itself runs the body up to its first wait.
    runner.StartRoutine(runner.Wait("next", [] { return WaitNextFrame(); }));
    EXPECT_THAT(runner.notes, ElementsAre("FixedUpdate@1", "Update@1", "LateUpdate@1", "next begin@1"));
}

TEST_F(RoutineTest, EachWaitResumesAtItsPlaceInTheFrame) {
    engine.Tick();
    runner.notes.clear();
    // The three are started in an order that differs from their resume order, so the result shows
    // that the kind of wait decides the place: fixed waits after FixedUpdate, next-frame waits
    // after Update, end-of-frame waits after LateUpdate.
    runner.StartRoutine(runner.Wait("frame", [] { return WaitNextFrame(); }));
    runner.StartRoutine(runner.Wait("end", [] { return WaitEndOfFrame(); }));
    runner.StartRoutine(runner.Wait("fixed", [] { return WaitFixedStep(); }));
    engine.Tick();
    EXPECT_THAT(runner.notes, ElementsAre("frame begin@1", "end begin@1", "fixed begin@1", "FixedUpdate@2",
                                          "fixed end@2", "Update@2", "frame end@2", "LateUpdate@2", "end end@2"));
}

TEST_F(RoutineTest, EndOfFrameWaitStartedInUpdateResumesThatFrame) {
    // Starts the routine from inside the tick, before the end-of-frame waits are served, so it can
    // still resume in frame 1.
    struct Starter : EngineSystem {
        Runner* runner;
        void NavigationStep() override { runner->StartRoutine(runner->Wait("end", [] { return WaitEndOfFrame(); })); }
    } starter;
    starter.runner = &runner;
    engine.AddSystem(starter);
    engine.Tick();
    // starter is a local object registered with the engine, so it is taken out before the test
    // goes on and the object goes out of scope.
    engine.RemoveSystem(starter);
    EXPECT_THAT(RoutineNotes(), ElementsAre("end begin@1", "end end@1"));
}

TEST_F(RoutineTest, GameSecondsFollowTheTimeScaleChangedMidWait) {
    runner.StartRoutine(runner.GameSeconds(1.0));
    Ticks(30);  // 0.5 s of game time at scale 1
    engine.GetTime().SetTimeScale(0.5f);
    // A tick is 1/60 s, so 30 ticks give 0.5 s and 59 ticks at half scale give about 0.492 s. The
    // total of 0.992 s is just short of 1, and the next tick, frame 90, completes it.
    Ticks(59);  // 0.49 s more at scale 0.5
    EXPECT_TRUE(RoutineNotes().empty());
    engine.Tick();
    EXPECT_THAT(RoutineNotes(), ElementsAre("game@90"));
}

TEST_F(RoutineTest, RealSecondsIgnoreTheTimeScale) {
    // At scale 0 game time stands still while frames and real time go on: 30 ticks make 0.5 real
    // seconds, and the 0.1 s game wait stays pending.
    engine.GetTime().SetTimeScale(0.0f);
    runner.StartRoutine(runner.RealSeconds(0.5));
    runner.StartRoutine(runner.GameSeconds(0.1));
    Ticks(30);
    EXPECT_THAT(RoutineNotes(), ElementsAre("real@30"));
}

TEST_F(RoutineTest, ZeroSecondsStillWaitsOneFrame) {
    engine.Tick();
    runner.StartRoutine(runner.GameSeconds(0.0));
    EXPECT_TRUE(RoutineNotes().empty());
    engine.Tick();
    EXPECT_THAT(RoutineNotes(), ElementsAre("game@2"));
}

TEST_F(RoutineTest, FixedStepWaitsLongerInSlowMotion) {
    engine.GetTime().SetTimeScale(0.5f);
    Ticks(2);  // at half speed a step falls due every second frame: frame 2 had one
    runner.notes.clear();
    // Started after frame 2, which had a step. Frame 3 has none, so the wait lasts until frame 4.
    runner.StartRoutine(runner.Wait("fixed", [] { return WaitFixedStep(); }));
    engine.Tick();
    EXPECT_THAT(RoutineNotes(), ElementsAre("fixed begin@2"));
    engine.Tick();
    EXPECT_THAT(RoutineNotes(), ElementsAre("fixed begin@2", "fixed end@4"));
}

TEST_F(RoutineTest, ConditionWaits) {
    runner.flag = true;
    // The condition already holds, so the wait does not suspend and the note carries frame 0,
    // before any tick.
    runner.StartRoutine(runner.Until());
    EXPECT_THAT(RoutineNotes(), ElementsAre("until@0"));
    runner.notes.clear();

    runner.StartRoutine(runner.While());
    Ticks(3);
    EXPECT_TRUE(RoutineNotes().empty());
    // The condition is looked at during a tick, so the change made after frame 3 is noticed in
    // frame 4.
    runner.flag = false;
    engine.Tick();
    EXPECT_THAT(RoutineNotes(), ElementsAre("while@4"));
}

TEST_F(RoutineTest, NestedRoutinesRunAsPartOfTheOuterOne) {
    const RoutineHandle outer = runner.StartRoutine(runner.Outer());
    Ticks(2);
    // When an inner routine ends, the one awaiting it continues at once. That is why both ends and
    // "outer end" share frame 2 instead of taking a frame each.
    EXPECT_THAT(RoutineNotes(), ElementsAre("inner 1 begin@0", "inner 0 begin@1", "inner 0 end@2",
                                            "inner 1 end@2", "outer end@2"));
    EXPECT_FALSE(runner.IsRoutineRunning(outer));
}

TEST_F(RoutineTest, AwaitingARoutineThatNeverWaitsContinuesAtOnce) {
    const RoutineHandle handle = runner.StartRoutine(runner.AwaitsImmediate());
    EXPECT_THAT(RoutineNotes(), ElementsAre("immediate@0", "after immediate@0"));
    EXPECT_FALSE(runner.IsRoutineRunning(handle));
}

TEST_F(RoutineTest, StoppingANestedRoutineFromOutsideStopsTheWholeChain) {
    const RoutineHandle outer = runner.StartRoutine(runner.Outer());
    // After this tick the chain is suspended inside Inner(0), two levels below the routine whose
    // handle is stopped.
    engine.Tick();
    runner.StopRoutine(outer);
    Ticks(3);
    EXPECT_THAT(RoutineNotes(), ElementsAre("inner 1 begin@0", "inner 0 begin@1"));
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, StoppedMidWaitNeverResumes) {
    const RoutineHandle game = runner.StartRoutine(runner.GameSeconds(0.2));
    const RoutineHandle loop = runner.StartRoutine(runner.Forever("tick"));
    Ticks(2);
    runner.StopRoutine(game);
    runner.StopRoutine(loop);
    runner.StopRoutine(loop);  // stopping twice is harmless
    // 20 more ticks go well past the 12 that the 0.2 s wait needed, so a wait that was still alive
    // would have left its note.
    Ticks(20);
    EXPECT_THAT(RoutineNotes(), ElementsAre("tick@0", "tick@1", "tick@2"));
    EXPECT_FALSE(runner.IsRoutineRunning(game));
}

TEST_F(RoutineTest, StoppingItselfFinishesTheCurrentRunOnly) {
    runner.self = runner.StartRoutine(runner.StopsItself());
    Ticks(3);
    EXPECT_THAT(RoutineNotes(), ElementsAre("before stop@0", "after stop, same run@1"));
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, WaitForAnotherRoutine) {
    // 0.05 s is three ticks of 1/60 s, hence the end at frame 3.
    const RoutineHandle first = runner.StartRoutine(runner.GameSeconds(0.05));
    runner.StartRoutine(runner.WaitsFor(first));
    Ticks(4);
    // The waiter comes later in the same queue, so it sees the end in the same frame.
    EXPECT_THAT(RoutineNotes(), ElementsAre("game@3", "other ended@3"));

    runner.notes.clear();
    const RoutineHandle loop = runner.StartRoutine(runner.Forever("loop"));
    runner.StartRoutine(runner.WaitsFor(loop));
    engine.Tick();
    // A stopped routine counts as ended for its waiter. The stop falls between ticks, so the
    // waiter learns of it in frame 6.
    runner.StopRoutine(loop);
    engine.Tick();
    EXPECT_THAT(RoutineNotes(), ElementsAre("loop@4", "loop@5", "other ended@6"));
}

TEST_F(RoutineTest, DeactivatingTheOwnerStopsItsRoutinesEvenFromInsideOne) {
    runner.StartRoutine(runner.Forever("loop"));
    runner.StartRoutine(runner.Deactivates());
    Ticks(3);
    // Deactivates runs up to its wait inside StartRoutine, so both routines are already stopped at
    // frame 0 and the three ticks add nothing.
    EXPECT_THAT(RoutineNotes(), ElementsAre("loop@0", "deactivating@0"));
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
    // An inactive object starts nothing.
    EXPECT_FALSE(runner.StartRoutine(runner.Forever("refused")).IsSet());
}

TEST_F(RoutineTest, DisablingTheComponentAloneKeepsItsRoutines) {
    runner.StartRoutine(runner.Forever("loop"));
    // Unlike deactivating the object, disabling the component leaves its routines running; they go
    // on noting in frames 1 and 2.
    runner.SetEnabled(false);
    Ticks(2);
    EXPECT_THAT(RoutineNotes(), ElementsAre("loop@0", "loop@1", "loop@2"));
}

TEST_F(RoutineTest, DestroyingTheOwnerStopsItsRoutines) {
    runner.StartRoutine(runner.Forever("loop"));
    runner.StartRoutine(runner.GameSeconds(10));
    // After the following tick the owner is gone, so runner must not be used again; the checks
    // read the engine and the pool instead.
    Destroy(&runner.GetGameObject());
    engine.Tick();
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
    // Shows that the coroutine frames were freed, not just dropped from the scheduler. The count
    // is static, so a frame still held elsewhere would show here too.
    EXPECT_EQ(FramePool::BlocksInUse(), 0u);
}

TEST_F(RoutineTest, FramesComeFromThePoolOnceWarm) {
    const auto startMany = [this] {
        for (int i = 0; i < 200; ++i) {
            // 0.01 s is shorter than one tick, so the two ticks below finish the whole batch and
            // return its frames before the next batch starts.
            runner.StartRoutine(runner.GameSeconds(0.01));
        }
        Ticks(2);
    };
    startMany();
    // The counter is static and may already hold earlier allocations, so the second batch is
    // compared with this value and not with zero.
    const uint64_t warm = FramePool::HeapAllocations();
    startMany();
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
    EXPECT_EQ(FramePool::HeapAllocations(), warm);
}

}  // namespace
}  // namespace engine
