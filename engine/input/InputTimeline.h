#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/FrameClock.h"

#include "engine/platform/InputEvent.h"
#include "engine/platform/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

// Scripted input for headless runs and replays, read from JSON (comments allowed):
//   {"input": [
//     {"frame": 10, "touch": "Began", "position": [0.5, 0.4]},
//     {"time": 0.5, "touch": "Moved", "position": [0.6, 0.4]},
//     {"frame": 40, "touch": "Ended"},
//     {"frame": 41, "key": "F1"}
//   ]}
// (a bare array of entries is accepted too). Each entry happens at a frame number (the first
// frame is 1) or at a real time in seconds since start, whichever it names; entries are applied
// in file order, each at the first frame that has reached it. A touch entry names a phase and,
// for Began and Moved, a position in screen fractions 0..1 from the bottom left; "finger" picks a
// finger id (default 0) for several touches. A key entry presses the key for one frame.
//
// A recording (quiver --record) adds, beside "input", the run it came from: "screen": [w, h]
// in pixels, "steps": [[seconds, frames], ...] (each frame's length, run-length coded) and
// "seed"; a replay runs with those.
//
// Loading checks everything, including that fingers go down before they move or lift, and
// reports the first problem naming the file, the entry index and the field.
class InputTimeline {
public:
    // The run a recording was made in; all empty for a hand-written timeline.
    struct RecordedRun {
        std::optional<glm::ivec2> screen;
        std::vector<SteppedFrameClock::Run> steps;
        std::optional<uint64_t> seed;

        // The frames the recorded run lasted (the steps' frames summed).
        int64_t Frames() const {
            int64_t frames = 0;
            for (const SteppedFrameClock::Run& run : steps) {
                frames += run.count;
            }
            return frames;
        }
    };

    struct Entry {
        enum class Kind : uint8_t { Touch, Key };
        Kind kind = Kind::Touch;
        bool atFrame = true;
        int64_t frame = 0;
        double time = 0.0;
        TouchPhase phase = TouchPhase::Began;
        int finger = 0;
        bool hasPosition = false;
        glm::dvec2 position{0.0};  // screen fractions
        KeyCode key = KeyCode::None;
    };

    static std::optional<InputTimeline> Load(const std::string& path, std::string& error);
    // `source` names the text in errors (a file path, or "test").
    static std::optional<InputTimeline> Parse(std::string_view text, std::string_view source, std::string& error);

    // The events due by this frame: the entries reached since the last call, and the release of
    // keys pressed in the previous frame. Positions become pixels of `screenSize`.
    void Collect(int64_t frame, double realTime, glm::vec2 screenSize, std::vector<InputEvent>& events);
    void Rewind() { _next = 0; _releaseKeys.clear(); }

    const std::vector<Entry>& Entries() const { return _entries; }
    const RecordedRun& Recorded() const { return _recorded; }
    bool Finished() const { return _next == _entries.size() && _releaseKeys.empty(); }

private:
    std::vector<Entry> _entries;
    RecordedRun _recorded;
    size_t _next = 0;
    std::vector<KeyCode> _releaseKeys;
};

}  // namespace engine
