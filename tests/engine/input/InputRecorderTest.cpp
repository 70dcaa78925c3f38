#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputTimeline.h"
#include "engine/platform/Screen.h"

namespace engine {
namespace {

// Hands out a list of events per frame, as a window would.
class ScriptedSource final : public InputEventSource {
public:
    std::vector<std::vector<InputEvent>> frames;
    void PollEvents(std::vector<InputEvent>& events) override {
        if (_next < frames.size()) {
            events.insert(events.end(), frames[_next].begin(), frames[_next].end());
        }
        ++_next;
    }

private:
    size_t _next = 0;
};

struct Seen {
    double delta;
    std::vector<Touch> touches;
    bool f1;
};

// Runs `frames` frames of `clock` with either a live source or a timeline, and what the game saw.
std::vector<Seen> Play(std::unique_ptr<FrameClock> clock, size_t frames, InputEventSource* source,
                       std::optional<InputTimeline> timeline, InputRecorder* recorder) {
    Engine engine(std::move(clock));
    InputSystem input(engine);
    input.SetEventSource(source);
    if (timeline) {
        input.SetTimeline(std::move(*timeline));
    }
    input.SetRecorder(recorder);
    std::vector<Seen> seen;
    for (size_t frame = 0; frame < frames; ++frame) {
        engine.Tick();
        Seen now{engine.GetTime().UnscaledDeltaSeconds(), {}, Input::GetKeyDown(KeyCode::F1)};
        for (int i = 0; i < Input::TouchCount(); ++i) {
            now.touches.push_back(Input::GetTouch(i));
        }
        seen.push_back(now);
    }
    return seen;
}

TEST(InputRecorder, ARecordingReplaysWhatTheRunSawExactly) {
    Screen::SetSize(541, 963);  // odd sizes: fractions of them are not short decimals
    using Type = InputEvent::Type;
    ScriptedSource source;
    source.frames = {
        {},
        // A finger with a platform's large id, and the mouse acting as a second.
        {{Type::FingerDown, 90210, {271.0f, 913.0f}}, {Type::MouseDown, 0, {1.0f, 962.0f}}},
        // 43 / 541 and 31 / 963 as floats give back 43 and 31 only when the fraction is chosen for it.
        {{Type::FingerMove, 90210, {43.0f, 31.0f}}, {Type::MouseMove, 0, {540.0f, 0.0f}}},
        {{Type::KeyDown, 0, {}, KeyCode::F1}, {Type::MouseMove, 0, {541.0f, 401.0f}}},
        {{Type::KeyUp, 0, {}, KeyCode::F1}, {Type::FingerUp, 90210, {334.0f, 18.0f}}},
        // The first finger's id goes to the next finger down; a right click is no finger.
        {{Type::FingerDown, 7, {123.0f, 456.0f}}, {Type::MouseDown, 1, {5.0f, 5.0f}}},
        {{Type::MouseUp, 0, {77.0f, 78.0f}}, {Type::FingerCancel, 7, {}}},
        {},
    };
    const std::vector<SteppedFrameClock::Run> steps = {{1.0 / 60.0, 3}, {0.0213, 1}, {1.0 / 30.0, 4}};
    InputRecorder recorder;
    const std::vector<Seen> live =
        Play(std::make_unique<SteppedFrameClock>(steps), source.frames.size(), &source, std::nullopt, &recorder);

    std::string error;
    std::optional<InputTimeline> timeline = InputTimeline::Parse(recorder.ToJson(42), "recorded.json", error);
    ASSERT_TRUE(timeline.has_value()) << error << "\n" << recorder.ToJson(42);
    const InputTimeline::RecordedRun recorded = timeline->Recorded();
    EXPECT_EQ(recorded.seed, 42u);
    EXPECT_EQ(recorded.screen, glm::ivec2(541, 963));
    ASSERT_EQ(recorded.steps.size(), steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(recorded.steps[i].seconds, steps[i].seconds);
        EXPECT_EQ(recorded.steps[i].count, steps[i].count);
    }
    EXPECT_EQ(recorded.Frames(), 8);

    const std::vector<Seen> replayed =
        Play(std::make_unique<SteppedFrameClock>(recorded.steps), live.size(), nullptr, std::move(timeline), nullptr);
    ASSERT_EQ(replayed.size(), live.size());
    for (size_t frame = 0; frame < live.size(); ++frame) {
        SCOPED_TRACE(frame + 1);
        EXPECT_EQ(replayed[frame].delta, live[frame].delta);
        EXPECT_EQ(replayed[frame].f1, live[frame].f1);
        ASSERT_EQ(replayed[frame].touches.size(), live[frame].touches.size());
        for (size_t i = 0; i < live[frame].touches.size(); ++i) {
            const Touch& a = live[frame].touches[i];
            const Touch& b = replayed[frame].touches[i];
            EXPECT_EQ(b.phase, a.phase);
            // Exactly the pixels: a replay that is off by a rounding turns the view differently.
            EXPECT_EQ(b.position, a.position);
            EXPECT_EQ(b.deltaPosition, a.deltaPosition);
        }
    }
    // Two fingers at once, then one: the mouse took id 1 while the first was down, then 0.
    EXPECT_EQ(live[1].touches.size(), 2u);
    EXPECT_EQ(live[5].touches.size(), 2u);
}

TEST(InputRecorder, SteppedClockPlaysItsRunsThenItsDefault) {
    SteppedFrameClock clock({{0.5, 2}, {0.25, 1}}, 0.1);
    const double expected[] = {0.5, 0.5, 0.25, 0.1, 0.1};
    for (double delta : expected) {
        EXPECT_EQ(clock.NextDelta(), delta);
    }
}

}  // namespace
}  // namespace engine
