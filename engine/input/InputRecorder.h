#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/FrameClock.h"
#include "engine/platform/InputEvent.h"
#include "engine/platform/KeyCode.h"

namespace engine {

// Keeps the input a run received, frame by frame, and writes it as a scripted-input timeline
// (docs/input.md) that replays the run: every touch and key press with its frame, each frame's
// length and the screen size. The left mouse button, which acts as a finger, is kept as one;
// finger ids are renumbered from 0 in the order they first go down. The input system feeds it
// (InputSystem::SetRecorder); storage grows with the run, not with the frame.
class InputRecorder {
public:
    InputRecorder();

    // Starts a frame: its number, its length as the clock gave it and the screen it ran on.
    void BeginFrame(int64_t frame, double seconds, glm::vec2 screen);
    // One event applied to the input state this frame.
    void Add(const InputEvent& event, bool mouseActsAsTouch);

    // The timeline as JSON text; `seed` is the run's, so that a replay plays the same game.
    std::string ToJson(uint64_t seed) const;
    // Writes ToJson to `path`; false, with `error` naming the file and the reason, when it cannot.
    bool Write(const std::string& path, uint64_t seed, std::string& error) const;

    size_t EntryCount() const { return _entries.size(); }
    // The screen changed size during the run; the timeline keeps the first size.
    bool ScreenChanged() const { return _screenChanged; }

private:
    struct Entry {
        int64_t frame = 0;
        bool key = false;
        const char* phase = "";
        int finger = 0;
        bool hasPosition = false;
        glm::vec2 position{0.0f};  // pixels
        KeyCode keyCode = KeyCode::None;
    };
    struct Finger {
        int sourceId = 0;
        int recordedId = 0;
        bool down = false;
    };

    int RecordedFinger(int sourceId, bool goingDown);
    void AddTouch(const char* phase, int sourceId, glm::vec2 position, bool hasPosition);

    int64_t _frame = 0;
    glm::vec2 _screen{0.0f};
    bool _screenChanged = false;
    std::vector<SteppedFrameClock::Run> _steps;
    std::vector<Entry> _entries;
    std::vector<Finger> _fingers;
    bool _mouseDown = false;
};

}  // namespace engine
