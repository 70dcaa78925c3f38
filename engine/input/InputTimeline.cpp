/*
 * Reads a scripted-input file into a list of entries and plays it back as input events. Load reads
 * the text and Parse checks it in stages: JSON syntax, the optional data of a recorded run, each
 * entry by itself, then the order of each finger's touches. The first problem found goes to error
 * and yields no timeline. Collect is then called once per frame and walks the entries with _next,
 * which only moves forward, so an entry is delivered once and in list order.
 */
#include "engine/input/InputTimeline.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/TextPosition.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Where each entry of the list starts in `text`, which has parsed as JSON (comments allowed): the
// list is the outermost array, or the array inside the outermost object.
std::vector<size_t> EntryStarts(std::string_view text) {
    // Parsed JSON values carry no text offsets, so the raw text is scanned a second time. For the
    // bare list [{"frame": 1}, {"frame": 2}] the result is 1 and 15.
    std::vector<size_t> starts;
    int depth = 0;
    int listDepth = -1;
    bool expectEntry = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '/' && i + 1 < text.size() && (text[i + 1] == '/' || text[i + 1] == '*')) {
            const bool line = text[i + 1] == '/';
            const size_t end = line ? text.find('\n', i + 2) : text.find("*/", i + 2);
            // Leaves i on the comment's last character, the newline or the closing slash, and the
            // loop's ++i steps past it. Without an end mark the scan stops.
            i = end == std::string_view::npos ? text.size() : end + (line ? 0 : 1);
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            continue;
        }
        // Tested before the brackets below change depth, so an entry that opens with a brace is
        // still seen at the list's own depth. An empty list meets its closing bracket here and
        // adds nothing.
        if (expectEntry && depth == listDepth && c != ']') {
            starts.push_back(i);
            expectEntry = false;
        }
        if (c == '"') {
            // Strings are skipped whole, because brackets, commas or slashes inside them would
            // upset the depth count. A backslash skips the character after it, so an escaped quote
            // doesn't end the string.
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                i += text[i] == '\\' ? 1 : 0;
            }
        } else if (c == '[' || c == '{') {
            ++depth;
            if (c == '[' && listDepth < 0 && depth <= 2) {
                listDepth = depth;
                expectEntry = true;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (c == ',' && depth == listDepth) {
            expectEntry = true;
        }
    }
    return starts;
}

// What the entry readers need to report a problem. It holds views and a reference into the
// caller's data, so it must not outlive the call it is built for.
struct ParseContext {
    std::string_view source;
    std::string where;  // "line L, column C" of the entry
    size_t index;
    std::string& error;

    // Writes the message and returns false, so that a reader can report and leave in one return
    // statement. It can be const because error is a reference.
    bool Fail(std::string_view field, std::string_view what) const {
        error = fmt::format("{}: {}: input[{}].{}: {}", source, where, index, field, what);
        return false;
    }
};

// Matches the exact spelling, capitals included; the recorder writes phases with these same names.
std::optional<TouchPhase> PhaseFromName(std::string_view name) {
    static constexpr std::pair<std::string_view, TouchPhase> PHASES[] = {
        {"Began", TouchPhase::Began},           {"Moved", TouchPhase::Moved},
        {"Stationary", TouchPhase::Stationary}, {"Ended", TouchPhase::Ended},
        {"Canceled", TouchPhase::Canceled},
    };
    for (const auto& [phaseName, phase] : PHASES) {
        if (phaseName == name) {
            return phase;
        }
    }
    return std::nullopt;
}

// Reads when an entry is due, either by frame number or by seconds, and notes which in atFrame for
// Collect.
bool ReadWhen(const Json& item, const ParseContext& context, InputTimeline::Entry& entry) {
    const bool hasFrame = item.contains("frame");
    const bool hasTime = item.contains("time");
    // Equal flags mean both or neither were given. The message names "time" when both are there
    // and "frame" when neither is.
    if (hasFrame == hasTime) {
        return context.Fail(hasFrame ? "time" : "frame", "give exactly one of \"frame\" and \"time\"");
    }
    if (hasFrame) {
        // Non-negative whole numbers are read as unsigned; anything past int64 is refused, not wrapped.
        const Json& frame = item["frame"];
        // Fractions, negative numbers and even 1.0 fail the type test, since the library keeps
        // them apart from unsigned whole numbers. That test comes first, so get reads only a
        // matching type.
        if (!frame.is_number_unsigned() || frame.get<uint64_t>() < 1 ||
            frame.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            return context.Fail("frame", "expected a whole frame number >= 1");
        }
        entry.atFrame = true;
        entry.frame = frame.get<int64_t>();
        return true;
    }
    const Json& time = item["time"];
    if (!time.is_number() || !std::isfinite(time.get<double>()) || time.get<double>() < 0.0) {
        return context.Fail("time", "expected seconds >= 0");
    }
    entry.atFrame = false;
    entry.time = time.get<double>();
    return true;
}

// Positions are fractions of the screen, both ends included. Stationary, Ended and Canceled may
// leave theirs out; CheckFingerOrder fills it in later.
bool ReadPosition(const Json& item, const ParseContext& context, InputTimeline::Entry& entry) {
    if (!item.contains("position")) {
        if (entry.phase == TouchPhase::Began || entry.phase == TouchPhase::Moved) {
            return context.Fail("position", "missing: Began and Moved need a position [x, y]");
        }
        return true;
    }
    const Json& position = item["position"];
    if (!position.is_array() || position.size() != 2 || !position[0].is_number() || !position[1].is_number()) {
        return context.Fail("position", "expected [x, y] in screen fractions");
    }
    // Kept in doubles, because Collect multiplies by the screen size and a float fraction could
    // miss the recorded pixel.
    const glm::dvec2 value{position[0].get<double>(), position[1].get<double>()};
    if (value.x < 0.0f || value.x > 1.0f || value.y < 0.0f || value.y > 1.0f) {
        return context.Fail("position", fmt::format("[{}, {}] is off screen: both must be in 0..1", value.x, value.y));
    }
    entry.hasPosition = true;
    entry.position = value;
    return true;
}

// Expects "touch" to be present, which ReadEntry has checked: indexing a const JSON object with an
// absent name is not allowed.
bool ReadTouch(const Json& item, const ParseContext& context, InputTimeline::Entry& entry) {
    const Json& touch = item["touch"];
    const auto phase = touch.is_string() ? PhaseFromName(touch.get<std::string>()) : std::nullopt;
    if (!phase) {
        return context.Fail("touch", "expected one of \"Began\", \"Moved\", \"Stationary\", \"Ended\", \"Canceled\"");
    }
    entry.kind = InputTimeline::Entry::Kind::Touch;
    entry.phase = *phase;
    if (item.contains("finger")) {
        const Json& finger = item["finger"];
        constexpr int MAX_FINGER = std::numeric_limits<int>::max();
        // The upper bound is tested on the 64-bit value, before the cast to int could change it.
        if (!finger.is_number_unsigned() || finger.get<uint64_t>() > static_cast<uint64_t>(MAX_FINGER)) {
            return context.Fail("finger", fmt::format("expected a finger id from 0 to {}", MAX_FINGER));
        }
        // Without a "finger" field the entry keeps the id it was created with.
        entry.finger = static_cast<int>(finger.get<uint64_t>());
    }
    return ReadPosition(item, context, entry);
}

bool ReadEntry(const Json& item, const ParseContext& context, InputTimeline::Entry& entry) {
    if (!item.is_object()) {
        context.error = fmt::format("{}: {}: input[{}]: expected an object", context.source, context.where, context.index);
        return false;
    }
    static constexpr std::string_view KNOWN[] = {"frame", "time", "touch", "key", "finger", "position"};
    // Unknown names are refused before anything is read, so a misspelt optional field such as
    // "fingr" is reported instead of being ignored.
    for (const auto& [name, value] : item.items()) {
        if (std::find(std::begin(KNOWN), std::end(KNOWN), name) == std::end(KNOWN)) {
            return context.Fail(name, "unknown field (expected frame, time, touch, key, finger, position)");
        }
    }
    if (!ReadWhen(item, context, entry)) {
        return false;
    }
    const bool hasTouch = item.contains("touch");
    const bool hasKey = item.contains("key");
    // As in ReadWhen, equal flags mean both or neither.
    if (hasTouch == hasKey) {
        return context.Fail(hasTouch ? "key" : "touch", "give exactly one of \"touch\" and \"key\"");
    }
    if (hasTouch) {
        return ReadTouch(item, context, entry);
    }
    const Json& key = item["key"];
    entry.kind = InputTimeline::Entry::Kind::Key;
    // A value that isn't a string and a name that isn't known both end as KeyCode::None, so one
    // test covers them.
    entry.key = key.is_string() ? KeyFromName(key.get<std::string>()) : KeyCode::None;
    if (entry.key == KeyCode::None) {
        return context.Fail("key", "not a key name (for example \"Space\", \"F1\", \"A\", \"Alpha1\")");
    }
    return true;
}

// Fingers must go down before they move or lift, and cannot go down twice. Entries without a
// position take the finger's last one.
bool CheckFingerOrder(std::vector<InputTimeline::Entry>& entries, std::string_view source,
                      const std::vector<std::string>& where, std::string& error) {
    // Both maps are filled by operator[], which gives false for a finger not seen before, so it
    // counts as up. Entries are checked in list order, which is also the order in which Collect
    // plays them.
    std::map<int, bool> down;
    std::map<int, glm::dvec2> lastPosition;
    for (size_t index = 0; index < entries.size(); ++index) {
        auto& entry = entries[index];
        if (entry.kind != InputTimeline::Entry::Kind::Touch) {
            continue;
        }
        const bool isDown = down[entry.finger];
        if (entry.phase == TouchPhase::Began && isDown) {
            error = fmt::format("{}: {}: input[{}].touch: finger {} is already down (end it first)", source,
                                where[index], index, entry.finger);
            return false;
        }
        if (entry.phase != TouchPhase::Began && !isDown) {
            error = fmt::format("{}: {}: input[{}].touch: finger {} is not down (begin it first)", source,
                                where[index], index, entry.finger);
            return false;
        }
        // Began, Moved and Stationary leave the finger down; Ended and Canceled lift it, after
        // which it may begin again.
        down[entry.finger] = entry.phase != TouchPhase::Ended && entry.phase != TouchPhase::Canceled;
        if (entry.hasPosition) {
            lastPosition[entry.finger] = entry.position;
        } else {
            // A last position is there by now: the finger is down, so it had a Began, and
            // ReadPosition demands a position for that. Began at [0.5, 0.5] followed by a bare
            // Ended lifts at [0.5, 0.5].
            entry.position = lastPosition[entry.finger];
        }
    }
    return true;
}

// The run a recording was made in: "screen", "steps" and "seed", each optional.
bool ReadRecordedRun(const Json& root, std::string_view source, InputTimeline::RecordedRun& run, std::string& error) {
    constexpr uint64_t MAX_SCREEN = 16384;
    if (root.contains("screen")) {
        const Json& screen = root["screen"];
        // Called only after the array and its size have been tested, thanks to the order of the ||
        // terms below.
        const auto pixels = [&](size_t i) {
            return screen[i].is_number_unsigned() && screen[i].get<uint64_t>() >= 1 && screen[i].get<uint64_t>() <= MAX_SCREEN;
        };
        if (!screen.is_array() || screen.size() != 2 || !pixels(0) || !pixels(1)) {
            error = fmt::format("{}: screen: expected [width, height] in whole pixels from 1 to {}", source, MAX_SCREEN);
            return false;
        }
        run.screen = glm::ivec2(screen[0].get<int>(), screen[1].get<int>());
    }
    if (root.contains("steps")) {
        const Json& steps = root["steps"];
        if (!steps.is_array()) {
            error = fmt::format("{}: steps: expected a list of [seconds, frames]", source);
            return false;
        }
        for (size_t i = 0; i < steps.size(); ++i) {
            const Json& step = steps[i];
            // The later tests read step[0] and step[1] only when the shape is right; otherwise
            // seconds is a placeholder and !shaped ends the condition first.
            const bool shaped = step.is_array() && step.size() == 2 && step[0].is_number() && step[1].is_number_unsigned();
            const double seconds = shaped ? step[0].get<double>() : 0.0;
            if (!shaped || !std::isfinite(seconds) || seconds < 0.0 || seconds > 1.0 || step[1].get<uint64_t>() < 1 ||
                step[1].get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
                error = fmt::format("{}: steps[{}]: expected [seconds from 0 to 1, frames >= 1]", source, i);
                return false;
            }
            // Each pair is a run of equal frames: [0.02, 3] means three frames of 0.02 seconds.
            // The frame count was held to the int64 range above, so this conversion keeps its
            // value.
            run.steps.push_back({seconds, step[1].get<int64_t>()});
        }
    }
    if (root.contains("seed")) {
        if (!root["seed"].is_number_unsigned()) {
            error = fmt::format("{}: seed: expected a whole number from 0 to {}", source, std::numeric_limits<uint64_t>::max());
            return false;
        }
        // The full unsigned 64-bit range is accepted, matching the type that InputRecorder::ToJson
        // writes.
        run.seed = root["seed"].get<uint64_t>();
    }
    return true;
}

}  // namespace

std::optional<InputTimeline> InputTimeline::Load(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = fmt::format("{}: cannot open the input timeline", path);
        return std::nullopt;
    }
    std::stringstream text;
    text << file.rdbuf();
    // The path doubles as the source name, so it begins the messages Parse writes.
    return Parse(text.str(), path, error);
}

std::optional<InputTimeline> InputTimeline::Parse(std::string_view text, std::string_view source, std::string& error) {
    Json root;
    try {
        // The last two arguments turn on exceptions and let comments through. A recording needs
        // the latter, as ToJson opens it with a comment line.
        root = Json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const Json::exception& failure) {
        // nlohmann's message starts with its own prefix and position; ours says them better.
        const std::string_view what = failure.what();
        // Everything up to the first colon and space is cut; a message without one is used whole.
        const size_t colon = what.find(": ");
        const std::string_view reason = colon == std::string_view::npos ? what : what.substr(colon + 2);
        // Only parse errors carry a byte position. Other library errors, such as a number too
        // large for a double, are placed at the end of the text.
        const auto* parseError = dynamic_cast<const Json::parse_error*>(&failure);
        // The byte after the error.
        const size_t at = parseError != nullptr && parseError->byte > 0 ? parseError->byte - 1 : text.size();
        error = fmt::format("{}: {}: {}", source, LineAndColumn(text, at), reason);
        return std::nullopt;
    }
    // The entries are the root itself when it is a list, or its "input" member when it is an
    // object. A root of another kind fails the array test below.
    const Json* list = &root;
    InputTimeline timeline;
    if (root.is_object()) {
        if (!root.contains("input")) {
            error = fmt::format("{}: expected {{\"input\": [entries]}} or a list of entries", source);
            return std::nullopt;
        }
        for (const auto& [name, value] : root.items()) {
            static constexpr std::string_view KNOWN[] = {"input", "screen", "steps", "seed"};
            if (std::find(std::begin(KNOWN), std::end(KNOWN), name) == std::end(KNOWN)) {
                error = fmt::format("{}: {}: unknown field (expected input, screen, steps, seed)", source, name);
                return std::nullopt;
            }
        }
        // Only the object form can carry recorded data; for a bare list _recorded keeps its
        // defaults.
        if (!ReadRecordedRun(root, source, timeline._recorded, error)) {
            return std::nullopt;
        }
        list = &root["input"];
    }
    if (!list->is_array()) {
        error = fmt::format("{}: input: expected a list of entries", source);
        return std::nullopt;
    }
    const std::vector<size_t> starts = EntryStarts(text);
    std::vector<std::string> where(list->size());
    for (size_t index = 0; index < where.size(); ++index) {
        where[index] = LineAndColumn(text, index < starts.size() ? starts[index] : text.size());
    }
    timeline._entries.reserve(list->size());
    for (size_t index = 0; index < list->size(); ++index) {
        Entry entry;
        if (!ReadEntry((*list)[index], ParseContext{source, where[index], index, error}, entry)) {
            return std::nullopt;
        }
        timeline._entries.push_back(entry);
    }
    // Needs the whole list, since a finger's state depends on the entries before it. It also
    // completes missing positions, so it has to run before the timeline is handed out.
    if (!CheckFingerOrder(timeline._entries, source, where, error)) {
        return std::nullopt;
    }
    // An entry presses at most one key, so Collect can note its releases without growing this
    // list.
    timeline._releaseKeys.reserve(timeline._entries.size());
    return timeline;
}

void InputTimeline::Collect(int64_t frame, double realTime, glm::vec2 screenSize, std::vector<InputEvent>& events) {
    // Keys pressed by the previous call are released first, so a scripted press lasts one call.
    // Being ahead of this frame's presses, the release lets a key scripted in two frames running
    // count as a new press each time.
    for (KeyCode key : _releaseKeys) {
        events.push_back({InputEvent::Type::KeyUp, 0, glm::vec2(0.0f), key});
    }
    _releaseKeys.clear();
    // Half a microsecond of slack so that "time": 0.5 is reached at frame 30 of a 1/60 s clock.
    constexpr double TIME_EPSILON = 5e-7;
    while (_next < _entries.size()) {
        const Entry& entry = _entries[_next];
        // An entry whose moment has passed is still due, so skipped frames delay it but don't lose
        // it.
        const bool due = entry.atFrame ? frame >= entry.frame : realTime + TIME_EPSILON >= entry.time;
        if (!due) {
            // The first entry not yet due holds back those behind it. With frame 10 listed before
            // frame 5, both come out at frame 10.
            break;
        }
        // Advanced before the entry is handled, so the continue statements below can't deliver it
        // again or loop forever.
        ++_next;
        if (entry.kind == Entry::Kind::Key) {
            events.push_back({InputEvent::Type::KeyDown, 0, glm::vec2(0.0f), entry.key});
            _releaseKeys.push_back(entry.key);
            continue;
        }
        InputEvent event;
        event.id = entry.finger;
        // In doubles, so that a recording's fraction of a pixel position gives that pixel back.
        event.position = glm::vec2(entry.position * glm::dvec2(screenSize));
        switch (entry.phase) {
            case TouchPhase::Began: event.type = InputEvent::Type::FingerDown; break;
            case TouchPhase::Moved: event.type = InputEvent::Type::FingerMove; break;
            // This continue goes to the while loop: the entry is used up and sends no event, as
            // InputState makes an unmoved touch Stationary by itself.
            case TouchPhase::Stationary: continue;
            case TouchPhase::Ended: event.type = InputEvent::Type::FingerUp; break;
            case TouchPhase::Canceled: event.type = InputEvent::Type::FingerCancel; break;
        }
        events.push_back(event);
    }
}

}  // namespace engine
