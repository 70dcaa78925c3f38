/*
 * Turns the events of a run into timeline entries and prints them as JSON with the frame lengths
 * and the screen size. BeginFrame has to come before the Add calls of its frame, because entries
 * take their frame number from it. Add passes fingers and the left mouse button to AddTouch, which
 * gets a small id from RecordedFinger; positions stay in pixels until ToJson divides them by the
 * screen size.
 */
#include "engine/input/InputRecorder.h"

#include <algorithm>
#include <fstream>
#include <limits>

#include <fmt/format.h>

namespace engine {
namespace {

constexpr size_t ENTRY_RESERVE = 4096;
// The id under which the left mouse button's finger is kept apart from real fingers.
constexpr int MOUSE_SOURCE = std::numeric_limits<int>::min();

// The shortest text that reads back as the same double: a timeline multiplies the fraction by the
// screen size in doubles, which gives a recorded pixel position back exactly.
std::string Number(double value) { return fmt::format("{}", value); }

}  // namespace

InputRecorder::InputRecorder() {
    _entries.reserve(ENTRY_RESERVE);
    _steps.reserve(16);
    _fingers.reserve(10);
}

void InputRecorder::BeginFrame(int64_t frame, double seconds, glm::vec2 screen) {
    _frame = frame;
    // An empty step list marks the first frame, so this test has to come before the step is added
    // below.
    if (_steps.empty()) {
        _screen = screen;
    } else if (screen != _screen) {
        _screenChanged = true;
    }
    // Equal lengths in a row share one step: 0.02, 0.02, 0.03 become [0.02, 2], [0.03, 1]. The
    // comparison is exact, so folding never alters a length.
    if (!_steps.empty() && _steps.back().seconds == seconds) {
        ++_steps.back().count;
    } else {
        _steps.push_back({seconds, 1});
    }
}

// Returns the id under which a source finger is recorded, giving out a new one only when it goes
// down. The result is -1 for a finger that is neither known as down nor going down.
int InputRecorder::RecordedFinger(int sourceId, bool goingDown) {
    for (Finger& finger : _fingers) {
        if (finger.down && finger.sourceId == sourceId) {
            return finger.recordedId;
        }
    }
    if (!goingDown) {
        return -1;
    }
    // The lowest id no finger down holds.
    int id = 0;
    // With ids 0 and 2 held, 0 is found taken and 1 is free. The break leaves before ++id runs, so
    // id is still 1.
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (const Finger& finger : _fingers) {
            taken = taken || (finger.down && finger.recordedId == id);
        }
        if (!taken) {
            break;
        }
    }
    // Slots of lifted fingers are reused, so the list grows only to the largest number of fingers
    // down at once.
    for (Finger& finger : _fingers) {
        if (!finger.down) {
            finger = {sourceId, id, true};
            return id;
        }
    }
    _fingers.push_back({sourceId, id, true});
    return id;
}

void InputRecorder::AddTouch(const char* phase, int sourceId, glm::vec2 position, bool hasPosition) {
    const bool began = phase[0] == 'B';
    const int finger = RecordedFinger(sourceId, began);
    if (finger < 0) {
        return;  // A finger that went down before the recording began.
    }
    // The recorded id was fetched above, so the slot can be freed here while the entry below still
    // carries that id.
    if (!began && (phase[0] == 'E' || phase[0] == 'C')) {
        for (Finger& each : _fingers) {
            if (each.down && each.sourceId == sourceId) {
                each.down = false;
            }
        }
    }
    Entry entry;
    entry.frame = _frame;
    // Only the pointer is stored. Add passes string literals, which live as long as the program.
    entry.phase = phase;
    entry.finger = finger;
    entry.hasPosition = hasPosition;
    entry.position = position;
    _entries.push_back(entry);
}

void InputRecorder::Add(const InputEvent& event, bool mouseActsAsTouch) {
    using Type = InputEvent::Type;
    switch (event.type) {
        case Type::FingerDown: AddTouch("Began", event.id, event.position, true); break;
        case Type::FingerMove: AddTouch("Moved", event.id, event.position, true); break;
        case Type::FingerUp: AddTouch("Ended", event.id, event.position, true); break;
        case Type::FingerCancel: AddTouch("Canceled", event.id, event.position, true); break;
        case Type::MouseDown:
            if (mouseActsAsTouch && event.id == 0 && !_mouseDown) {
                _mouseDown = true;
                AddTouch("Began", MOUSE_SOURCE, event.position, true);
            }
            break;
        case Type::MouseMove:
            // Moves and the release depend on a recorded press alone, so a press left out above
            // brings no stray entries after it.
            if (_mouseDown) {
                AddTouch("Moved", MOUSE_SOURCE, event.position, true);
            }
            break;
        case Type::MouseUp:
            if (_mouseDown && event.id == 0) {
                _mouseDown = false;
                AddTouch("Ended", MOUSE_SOURCE, event.position, true);
            }
            break;
        case Type::KeyDown: {
            Entry entry;
            entry.frame = _frame;
            entry.key = true;
            entry.keyCode = event.key;
            _entries.push_back(entry);
            break;
        }
        // A key entry stands for a press only; InputTimeline::Collect adds the release itself on
        // its next call.
        case Type::KeyUp: break;
    }
}

std::string InputRecorder::ToJson(uint64_t seed) const {
    std::string text = "// Recorded by quiver --record; replay with quiver --headless --input FILE.\n{\n";
    text += fmt::format("  \"seed\": {},\n", seed);
    const glm::vec2 screen = _steps.empty() ? glm::vec2(0.0f) : _screen;
    if (screen.x >= 1.0f && screen.y >= 1.0f) {
        text += fmt::format("  \"screen\": [{}, {}],\n", static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
    text += "  \"steps\": [";
    for (size_t i = 0; i < _steps.size(); ++i) {
        text += fmt::format("{}[{}, {}]", i == 0 ? "" : ", ", Number(_steps[i].seconds), _steps[i].count);
    }
    text += "],\n  \"input\": [";
    for (size_t i = 0; i < _entries.size(); ++i) {
        const Entry& entry = _entries[i];
        text += i == 0 ? "\n" : ",\n";
        if (entry.key) {
            text += fmt::format("    {{ \"frame\": {}, \"key\": \"{}\" }}", entry.frame, KeyName(entry.keyCode));
            continue;
        }
        text += fmt::format("    {{ \"frame\": {}, \"touch\": \"{}\"", entry.frame, entry.phase);
        // The size test also guards the divisions below. On a screen 1080 wide, x = 270 is written
        // as 0.25.
        if (entry.hasPosition && screen.x >= 1.0f && screen.y >= 1.0f) {
            // A timeline refuses positions off the screen; a mouse dragged out of the window
            // reports them.
            const double x = std::clamp(static_cast<double>(entry.position.x) / screen.x, 0.0, 1.0);
            const double y = std::clamp(static_cast<double>(entry.position.y) / screen.y, 0.0, 1.0);
            text += fmt::format(", \"position\": [{}, {}]", Number(x), Number(y));
        }
        if (entry.finger != 0) {
            text += fmt::format(", \"finger\": {}", entry.finger);
        }
        text += " }";
    }
    text += _entries.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return text;
}

bool InputRecorder::Write(const std::string& path, uint64_t seed, std::string& error) const {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        error = fmt::format("{}: cannot open for writing", path);
        return false;
    }
    file << ToJson(seed);
    file.close();
    // The stream buffers its output, so a failed write may show only once close has flushed it.
    // Hence the second test comes after close.
    if (!file) {
        error = fmt::format("{}: could not be written in full", path);
        return false;
    }
    return true;
}

}  // namespace engine
