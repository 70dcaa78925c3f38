/*
 * Feeds hand-built events straight into an InputState, without an engine or a window, and checks
 * the touches, mouse buttons and keys it reports. A frame is BeginFrame, then Apply for each
 * event, then the queries: BeginFrame ages what the frame before left, so a finger at rest turns
 * from Began to Stationary and an ended one disappears. RunFrames drives this cycle from a table
 * for tests that follow a single touch, while the finger and key tests make the calls themselves.
 */
#include <gtest/gtest.h>

#include "engine/input/InputState.h"

namespace engine {
namespace {

using Type = InputEvent::Type;

// The button number travels in the event's id, the field that holds the finger for touch events; 0
// is the left button.
InputEvent Mouse(Type type, glm::vec2 position, int button = 0) {
    InputEvent event;
    event.type = type;
    event.id = button;
    event.position = position;
    return event;
}

InputEvent Key(Type type, KeyCode key) {
    InputEvent event;
    event.type = type;
    event.key = key;
    return event;
}

// With touches at 0 the other fields are not compared, so such rows leave them empty.
struct Expected {
    int touches;
    TouchPhase phase;
    glm::vec2 position;
    glm::vec2 delta;
};

// Runs one frame per row: ages the state, applies the row's events, checks the first touch.
void RunFrames(InputState& state, const std::vector<std::pair<std::vector<InputEvent>, Expected>>& frames) {
    int frameNumber = 0;
    for (const auto& [events, expected] : frames) {
        ++frameNumber;
        state.BeginFrame();
        for (const InputEvent& event : events) {
            state.Apply(event);
        }
        // Stops before GetTouch(0) when the count is wrong. ASSERT leaves only this function, so
        // the calling test still runs its remaining checks.
        ASSERT_EQ(state.TouchCount(), expected.touches) << "frame " << frameNumber;
        if (expected.touches > 0) {
            const Touch& touch = state.GetTouch(0);
            EXPECT_EQ(touch.phase, expected.phase) << "frame " << frameNumber;
            EXPECT_EQ(touch.position, expected.position) << "frame " << frameNumber;
            EXPECT_EQ(touch.deltaPosition, expected.delta) << "frame " << frameNumber;
        }
    }
}

// The delta covers the whole frame, not the last event: moves from (10, 20) through (12, 20) to
// (15, 25) give (5, 5). The release carries a position too, so the Ended frame still moves by (1,
// 0).
TEST(InputState, LeftMouseButtonActsAsOneFinger) {
    InputState state;
    RunFrames(state, {
                         {{Mouse(Type::MouseMove, {5, 5})}, {0, {}, {}, {}}},
                         {{Mouse(Type::MouseDown, {10, 20})}, {1, TouchPhase::Began, {10, 20}, {0, 0}}},
                         {{}, {1, TouchPhase::Stationary, {10, 20}, {0, 0}}},
                         {{Mouse(Type::MouseMove, {12, 20}), Mouse(Type::MouseMove, {15, 25})},
                          {1, TouchPhase::Moved, {15, 25}, {5, 5}}},
                         {{Mouse(Type::MouseUp, {16, 25})}, {1, TouchPhase::Ended, {16, 25}, {1, 0}}},
                         {{}, {0, {}, {}, {}}},
                         // A right click is no touch.
                         {{Mouse(Type::MouseDown, {1, 1}, 1)}, {0, {}, {}, {}}},
                     });
    // No BeginFrame has run since the table's last row, so the right button still counts as
    // pressed in this frame.
    EXPECT_TRUE(state.GetMouseButton(1));
    EXPECT_TRUE(state.GetMouseButtonDown(1));
    EXPECT_EQ(state.MousePosition(), glm::vec2(1, 1));
}

// Both phases must be seen although the press and release arrive together, so Ended is held back
// to the next frame. The position is already the last one, (12, 10), but a touch that began in
// this frame has no delta.
TEST(InputState, TapWithinOneFrameIsBeganThenEnded) {
    InputState state;
    RunFrames(state, {
                         {{Mouse(Type::MouseDown, {10, 10}), Mouse(Type::MouseMove, {11, 10}), Mouse(Type::MouseUp, {12, 10})},
                          {1, TouchPhase::Began, {12, 10}, {0, 0}}},
                         {{}, {1, TouchPhase::Ended, {12, 10}, {0, 0}}},
                         {{}, {0, {}, {}, {}}},
                     });
}

TEST(InputState, FingersKeepTheirOwnPhases) {
    InputState state;
    auto finger = [](Type type, int id, glm::vec2 position) {
        InputEvent event;
        event.type = type;
        event.id = id;
        event.position = position;
        return event;
    };
    state.BeginFrame();
    state.Apply(finger(Type::FingerDown, 4, {100, 100}));
    state.BeginFrame();
    state.Apply(finger(Type::FingerDown, 7, {200, 200}));
    state.Apply(finger(Type::FingerMove, 4, {110, 100}));
    // Touches are listed in the order the fingers went down: finger 4 at index 0, finger 7 at
    // index 1.
    ASSERT_EQ(state.TouchCount(), 2);
    EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(state.GetTouch(1).phase, TouchPhase::Began);
    state.BeginFrame();
    state.Apply(finger(Type::FingerCancel, 4, {110, 100}));
    EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(state.GetTouch(1).phase, TouchPhase::Stationary);
    // The canceled touch was reported for one frame and is now dropped. Finger 7 slides to index
    // 0, so a finger must be followed by its fingerId and not by its index.
    state.BeginFrame();
    ASSERT_EQ(state.TouchCount(), 1);
    EXPECT_EQ(state.GetTouch(0).fingerId, 7);
}

// Only the touch made from the mouse is suppressed; the button itself still reads as pressed.
TEST(InputState, MouseEmulationCanBeTurnedOff) {
    InputState state;
    state.SetMouseActsAsTouch(false);
    state.BeginFrame();
    state.Apply(Mouse(Type::MouseDown, {10, 10}));
    EXPECT_EQ(state.TouchCount(), 0);
    EXPECT_TRUE(state.GetMouseButtonDown(0));
}

TEST(InputState, KeysArePressedForOneFrameAndHeldUntilReleased) {
    InputState state;
    state.BeginFrame();
    state.Apply(Key(Type::KeyDown, KeyCode::Space));
    EXPECT_TRUE(state.GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(state.GetKey(KeyCode::Space));
    state.BeginFrame();
    state.Apply(Key(Type::KeyDown, KeyCode::Space));  // Still held: no second press.
    EXPECT_FALSE(state.GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(state.GetKey(KeyCode::Space));
    state.BeginFrame();
    state.Apply(Key(Type::KeyUp, KeyCode::Space));
    EXPECT_TRUE(state.GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(state.GetKey(KeyCode::Space));
    EXPECT_FALSE(state.GetKeyDown(KeyCode::A));
}

}  // namespace
}  // namespace engine
