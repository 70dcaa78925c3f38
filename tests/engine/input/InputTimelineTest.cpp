/*
 * Checks JSON timelines that drive input in place of a window, and the messages given for
 * malformed ones. The first test attaches a parsed timeline to an InputSystem, ticks the engine
 * and reads the result through the static Input calls, as a game would. The error tests call Parse
 * or Load directly and look at the error string. The last test covers Input when no InputSystem
 * exists.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputTimeline.h"
#include "engine/platform/Screen.h"
#include "tests/engine/TempFolder.h"

namespace engine {
namespace {

// A text that fails to parse marks the test as failed and yields an empty timeline, so the caller
// runs on without reading an empty optional.
InputTimeline Parse(const char* text) {
    std::string error;
    auto timeline = InputTimeline::Parse(text, "test.json", error);
    EXPECT_TRUE(timeline.has_value()) << error;
    return timeline ? std::move(*timeline) : InputTimeline{};
}

// Positions are fractions of the screen, turned into pixels by its size: 0.5 of 540 is 270, 0.6 of
// 540 is 324 and 0.25 of 960 is 240. Entries that name no finger drive the same one, and the Ended
// entry, which has no position, keeps the last place.
TEST(InputTimeline, DrivesTouchPhasesFrameByFrame) {
    Screen::SetSize(540, 960);
    Engine engine;
    InputSystem input(engine);
    input.SetTimeline(Parse(R"({"input": [
        // Comments are allowed.
        {"frame": 2, "touch": "Began", "position": [0.5, 0.25]},
        {"frame": 4, "touch": "Moved", "position": [0.6, 0.25]},
        {"time": 0.1, "touch": "Ended"},
        {"frame": 7, "key": "F1"}
    ]})"));
    struct Frame {
        int touches;
        TouchPhase phase;
        glm::vec2 position;
    };
    const Frame expected[] = {
        {0, {}, {}},
        {1, TouchPhase::Began, {270, 240}},
        {1, TouchPhase::Stationary, {270, 240}},
        {1, TouchPhase::Moved, {324, 240}},
        {1, TouchPhase::Stationary, {324, 240}},
        // 0.1 s of real time is reached at frame 6 of a 1/60 s clock.
        {1, TouchPhase::Ended, {324, 240}},
        {0, {}, {}},
    };
    // Counted up after each tick, so the first tick is frame 1, matching the numbering in the
    // timeline.
    int frame = 0;
    for (const Frame& want : expected) {
        engine.Tick();
        ++frame;
        ASSERT_EQ(Input::TouchCount(), want.touches) << "frame " << frame;
        if (want.touches > 0) {
            EXPECT_EQ(Input::GetTouch(0).phase, want.phase) << "frame " << frame;
            // A small tolerance, because a fraction such as 0.6 has no exact binary form.
            EXPECT_NEAR(Input::GetTouch(0).position.x, want.position.x, 1e-3f) << "frame " << frame;
            EXPECT_NEAR(Input::GetTouch(0).position.y, want.position.y, 1e-3f) << "frame " << frame;
        }
    }
    // The table has seven rows, so the engine now stands at frame 7, where the key entry plays.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F1));
    engine.Tick();
    EXPECT_FALSE(Input::GetKey(KeyCode::F1)) << "a scripted key is pressed for one frame";
    // Finished only once the key has also been let go, one frame after the last entry.
    EXPECT_TRUE(input.Timeline()->Finished());
}

TEST(InputTimeline, BadTimelinesNameTheEntryAndField) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"[\n  {\"frame\": 1,,", "test.json: line 2, column 15: syntax error"},
        {R"({"events": []})", "expected {\"input\": [entries]}"},
        {R"([{"frame": 1, "touch": "Began", "position": [0.5, 0.5], "speed": 3}])", "input[0].speed: unknown field"},
        {R"([{"touch": "Began", "position": [0.5, 0.5]}])", "input[0].frame: give exactly one of"},
        {R"([{"frame": 1, "time": 0.5, "touch": "Began", "position": [0.5, 0.5]}])", "input[0].time: give exactly one"},
        {R"([{"frame": 0, "touch": "Began", "position": [0.5, 0.5]}])", "input[0].frame: expected a whole frame number >= 1"},
        {R"([{"frame": 1.5, "touch": "Began", "position": [0.5, 0.5]}])", "input[0].frame: expected a whole frame"},
        // Past int64: refused, not wrapped round to a small or negative frame.
        {R"([{"frame": 9223372036854775808, "touch": "Began", "position": [0.5, 0.5]}])", "input[0].frame: expected"},
        {R"([{"frame": 18446744073709551617, "touch": "Began", "position": [0.5, 0.5]}])", "input[0].frame: expected"},
        {R"([{"time": -1, "touch": "Began", "position": [0.5, 0.5]}])", "input[0].time: expected seconds >= 0"},
        {R"([{"frame": 1, "touch": "Began", "position": [0.5, 0.5], "finger": -1}])", "input[0].finger: expected a finger id"},
        // 2^32 + 1 would be finger 1 if cut to 32 bits.
        {R"([{"frame": 1, "touch": "Began", "position": [0.5, 0.5], "finger": 4294967297}])",
         "input[0].finger: expected a finger id from 0 to 2147483647"},
        {R"([{"frame": 1, "touch": "Pressed", "position": [0.5, 0.5]}])", "input[0].touch: expected one of"},
        {R"([{"frame": 1, "touch": "Began"}])", "input[0].position: missing"},
        {R"([{"frame": 1, "touch": "Began", "position": [1.5, 0.5]}])", "input[0].position: [1.5, 0.5] is off screen"},
        {R"([{"frame": 1, "touch": "Began", "position": [0.5]}])", "input[0].position: expected [x, y]"},
        {R"([{"frame": 1, "touch": "Moved", "position": [0.5, 0.5]}])", "input[0].touch: finger 0 is not down"},
        {R"([{"frame": 1, "touch": "Began", "position": [0.5, 0.5]}, {"frame": 2, "touch": "Began", "position": [0.5, 0.5]}])",
         "input[1].touch: finger 0 is already down"},
        {R"([{"frame": 1, "key": "Hyper"}])", "input[0].key: not a key name"},
        {R"([{"frame": 1, "key": "A", "touch": "Began"}])", "input[0].key: give exactly one of"},
        {R"([3])", "input[0]: expected an object"},
        // A recording's account of its run.
        {R"({"input": [], "speed": 2})", "test.json: speed: unknown field"},
        {R"({"input": [], "screen": [540]})", "test.json: screen: expected [width, height]"},
        {R"({"input": [], "screen": [0, 960]})", "test.json: screen: expected [width, height] in whole pixels"},
        {R"({"input": [], "steps": [[0.016, 0]]})", "test.json: steps[0]: expected [seconds from 0 to 1, frames >= 1]"},
        {R"({"input": [], "steps": [[0.016, 3], [-1, 2]]})", "test.json: steps[1]: expected"},
        {R"({"input": [], "steps": 3})", "test.json: steps: expected a list"},
        {R"({"input": [], "seed": -4})", "test.json: seed: expected a whole number"},
    };
    for (const Case& test : cases) {
        std::string error;
        EXPECT_FALSE(InputTimeline::Parse(test.text, "test.json", error).has_value()) << test.text;
        EXPECT_NE(error.find(test.error), std::string::npos) << test.text << "\n  gave: " << error;
    }
}

TEST(InputTimeline, ErrorsGiveTheLineAndColumnOfTheEntry) {
    const char* text = R"({"input": [
    {"frame": 1, "touch": "Began", "position": [0.5, 0.5]}, /* a comment, with [brackets] */
    // "a line comment", {
    {"frame": 2, "touch": "Moved", "position": [0.5, "0.5,"]}
]})";
    std::string error;
    EXPECT_FALSE(InputTimeline::Parse(text, "test.json", error).has_value());
    // Compared whole, unlike the table above, so a change to any part of this message fails here.
    EXPECT_EQ(error, "test.json: line 4, column 5: input[1].position: expected [x, y] in screen fractions");

    // Finger order is checked after reading, and still points at the entry.
    EXPECT_FALSE(InputTimeline::Parse("[\n\n  {\"frame\": 2, \"touch\": \"Ended\"}]", "test.json", error).has_value());
    EXPECT_EQ(error, "test.json: line 3, column 3: input[0].touch: finger 0 is not down (begin it first)");
}

TEST(InputTimeline, MissingFileIsNamed) {
    test::TempFolder folder;
    std::string error;
    EXPECT_FALSE(InputTimeline::Load(folder.File("none.json"), error).has_value());
    // Searched from the file name on, so the temporary folder's own path need not be known.
    EXPECT_NE(error.find("none.json: cannot open"), std::string::npos) << error;
}

// The InputSystems of other tests were locals and are gone by now, so the static calls must fall
// back to idle values and not reach for one of them.
TEST(Input, ReadsAsUntouchedWithoutAnInputSystem) {
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
}

}  // namespace
}  // namespace engine
