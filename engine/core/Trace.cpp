/*
 * Builds JSON trace lines and delivers them to a file, to memory or to both. A Builder's
 * constructor writes the header from the clock, its field calls append to the same string, and its
 * destructor closes the object and hands it to the outputs. They share one process-wide sink that
 * has no lock, so lines must be built on the thread that enabled output. File lines gather in a
 * buffer that is written when it is full, on Flush() or on Close(); a failed write ends file
 * output, and its reason is kept until the next successful open.
 */
#include "engine/core/Trace.h"

#include <array>
#include <atomic>
#include <cassert>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// File output is written in chunks of whole lines once this much is buffered.
constexpr size_t pendingLimit = 64 * 1024;

struct Sink {
    std::FILE* file = nullptr;
    std::string path;
    bool keepInMemory = false;
    bool exitHookInstalled = false;
    std::vector<std::string> lines;
    const TraceClock* clock = nullptr;
    std::string line;  // reused for every line, so an enabled trace does not allocate per line
    // True while a Builder is filling `line`; a Builder created in that time uses its own string.
    bool lineBusy = false;
    std::string pending;  // whole lines not yet written to the file
    std::string failure;  // why writing the file opened last failed; empty while it has not
    // Atomic because IsTraceThread() may be called from other threads while an enabling call sets
    // it.
    std::atomic<std::thread::id> owner{};
};

// Never destroyed: the log and other static objects may still trace while the process exits.
Sink& TheSink() {
    static Sink* sink = new Sink();
    return *sink;
}

// The buffer is emptied whether or not the write succeeds, so lines of a failed write are lost,
// not retried. A failure also closes the file and nulls `file`, so a caller must test it again
// before using it.
void WritePending(Sink& sink) {
    if (sink.file == nullptr || sink.pending.empty()) {
        return;
    }
    const size_t size = sink.pending.size();
    const bool failed = std::fwrite(sink.pending.data(), 1, size, sink.file) != size;
    sink.pending.clear();
    if (failed) {
        // Read errno before the calls below, which may change it.
        sink.failure = std::strerror(errno);
        // The log writes to the trace, so report straight to stderr to avoid going in circles.
        std::fprintf(stderr, "trace: writing '%s' failed: %s; trace file output stops\n", sink.path.c_str(),
                     sink.failure.c_str());
        std::fclose(sink.file);
        sink.file = nullptr;
    }
}

void FlushAtExit() {
    Trace::Close();
}

// Only asserts use it, so release builds do not.
[[maybe_unused]] bool IsHeaderKey(std::string_view key) {
    return key == "frame" || key == "time" || key == "real" || key == "source" || key == "event";
}

// Length of the valid UTF-8 sequence starting at text[at], or 0 when it is not one (overlong
// forms, surrogates and code points past U+10FFFF included).
size_t Utf8SequenceLength(std::string_view text, size_t at) {
    // `at` must be below text.size(); the lead byte is read without a check.
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After 0xE0, a second byte below 0xA0 would encode a value under 0x800, which fits in two
        // bytes; after 0xED, one above 0x9F would give a surrogate.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // The same idea: 0xF0 followed by less than 0x90 stays under 0x10000, and 0xF4 followed by
        // more than 0x8F passes U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (at + length > text.size()) {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if (next < low || next > high) {
            return 0;
        }
        // The lead byte narrows the second byte only; later ones may use the full continuation
        // range.
        low = 0x80;
        high = 0xBF;
    }
    return length;
}

void AppendEscapedByte(std::string& out, unsigned char byte) {
    switch (byte) {
        case '"': out += "\\\""; return;
        case '\\': out += "\\\\"; return;
        case '\b': out += "\\b"; return;
        case '\f': out += "\\f"; return;
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '\t': out += "\\t"; return;
        default: break;
    }
    constexpr std::string_view hexDigits = "0123456789abcdef";
    out += "\\u00";
    out.push_back(hexDigits[byte >> 4]);
    out.push_back(hexDigits[byte & 0x0F]);
}

void AppendJsonString(std::string& out, std::string_view text) {
    out.push_back('"');
    size_t at = 0;
    while (at < text.size()) {
        // Copy runs of bytes that need no escaping in one go.
        size_t runEnd = at;
        while (runEnd < text.size()) {
            const auto byte = static_cast<unsigned char>(text[runEnd]);
            if (byte < 0x20 || byte == '"' || byte == '\\' || byte >= 0x80) {
                break;
            }
            ++runEnd;
        }
        out.append(text.substr(at, runEnd - at));
        at = runEnd;
        if (at == text.size()) {
            break;
        }
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            AppendEscapedByte(out, byte);
            ++at;
            continue;
        }
        const size_t length = Utf8SequenceLength(text, at);
        if (length == 0) {
            out += "\\ufffd";
            ++at;
            continue;
        }
        out.append(text.substr(at, length));
        at += length;
    }
    out.push_back('"');
}

template <typename T>
void AppendNumber(std::string& out, T value) {
    if constexpr (std::is_floating_point_v<T>) {
        // JSON has no notation for NaN or infinity.
        if (!std::isfinite(value)) {
            out += "null";
            return;
        }
    }
    std::array<char, 64> digits;
    // Without a format argument to_chars writes the shortest text that reads back exactly.
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    assert(result.ec == std::errc() && "64 characters hold any number");
    out.append(digits.data(), result.ptr);
}

}  // namespace

// The header is left without its closing brace so that fields can follow; the destructor adds it.
// The clock is read here, so the stamp is the time at which the line was started.
Trace::Builder::Builder(std::string_view source, std::string_view event) {
    if (!Enabled()) {
        return;
    }
    assert(IsTraceThread() && "Trace is used from one thread only: the one that enabled it");
    Sink& sink = TheSink();
    // Such a nested line is normally committed first and so comes out ahead of the line it
    // interrupted.
    if (sink.lineBusy) {
        // A field's argument traced while this line was being built; build this one separately.
        _line = &_ownLine;
    } else {
        sink.lineBusy = true;
        _line = &sink.line;
        _line->clear();
    }
    static const TraceClock zeroClock;
    const TraceClock& clock = sink.clock != nullptr ? *sink.clock : zeroClock;
    std::string& out = *_line;
    out += "{\"frame\":";
    AppendNumber(out, clock.frame);
    out += ",\"time\":";
    AppendNumber(out, clock.time);
    out += ",\"real\":";
    AppendNumber(out, clock.realTime);
    out += ",\"source\":";
    AppendJsonString(out, source);
    out += ",\"event\":";
    AppendJsonString(out, event);
}

Trace::Builder::~Builder() {
    if (_line == nullptr) {
        return;
    }
    Sink& sink = TheSink();
    std::string& line = *_line;
    line.push_back('}');
    if (sink.keepInMemory) {
        // A copy, because the shared string is cleared and reused by a later line.
        sink.lines.push_back(line);
    }
    if (sink.file != nullptr) {
        sink.pending += line;
        sink.pending.push_back('\n');
        // Tested after a whole line was added, so the buffer can pass the limit by up to one line
        // but a line is never split between writes.
        if (sink.pending.size() >= pendingLimit) {
            WritePending(sink);
        }
    }
    // Only the Builder that took the shared string releases it. A nested one ends while the outer
    // line is still being filled and must leave the flag set.
    if (_line == &sink.line) {
        sink.lineBusy = false;
    }
}

// The leading comma needs no first-field case because the header keys are already in the line.
// `_line` must not be null, which the Field() overloads check.
void Trace::Builder::AppendKey(std::string_view key) {
    assert(!IsHeaderKey(key) && "trace field keys must not repeat the header keys");
    _line->push_back(',');
    AppendJsonString(*_line, key);
    _line->push_back(':');
}

void Trace::Builder::AppendBool(std::string_view key, bool value) {
    AppendKey(key);
    *_line += value ? "true" : "false";
}

void Trace::Builder::AppendInt(std::string_view key, int64_t value) {
    AppendKey(key);
    AppendNumber(*_line, value);
}

void Trace::Builder::AppendUint(std::string_view key, uint64_t value) {
    AppendKey(key);
    AppendNumber(*_line, value);
}

// Kept apart from AppendDouble because the shortest text depends on the type: 0.1f is written as
// 0.1, but widened to double it would need many more digits.
void Trace::Builder::AppendFloat(std::string_view key, float value) {
    AppendKey(key);
    AppendNumber(*_line, value);
}

void Trace::Builder::AppendDouble(std::string_view key, double value) {
    AppendKey(key);
    AppendNumber(*_line, value);
}

void Trace::Builder::AppendString(std::string_view key, std::string_view value) {
    AppendKey(key);
    AppendJsonString(*_line, value);
}

void Trace::Builder::AppendCString(std::string_view key, const char* value) {
    // Must come before the conversion to string_view, which would read through the pointer to find
    // the length.
    if (value == nullptr) {
        AppendRaw(key, "null");
    } else {
        AppendString(key, value);
    }
}

// Each component goes through AppendNumber, so (1, NaN, 2.5) becomes [1,null,2.5].
void Trace::Builder::AppendVec3(std::string_view key, const glm::vec3& value) {
    AppendKey(key);
    std::string& out = *_line;
    out.push_back('[');
    AppendNumber(out, value.x);
    out.push_back(',');
    AppendNumber(out, value.y);
    out.push_back(',');
    AppendNumber(out, value.z);
    out.push_back(']');
}

void Trace::Builder::AppendRaw(std::string_view key, std::string_view json) {
    // An empty value would leave the key with nothing after its colon and make the whole line
    // invalid JSON.
    assert(!json.empty() && "a raw trace field needs a JSON value");
    AppendKey(key);
    *_line += json;
}

void Trace::SetClock(const TraceClock* clock) {
    TheSink().clock = clock;
}

bool Trace::OpenFile(const std::string& path, std::string* error) {
    // The result for the previous file is not passed on; a caller that needs it must call Close()
    // first.
    Close();
    Sink& sink = TheSink();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // The stored path and failure are still those of the previous file here, so a later Close()
    // keeps reporting on that one.
    if (file == nullptr) {
        if (error != nullptr) {
            *error = "cannot open trace file '" + path + "': " + std::strerror(errno);
        }
        return false;
    }
    // Lines are gathered in our own buffer and written whole, so stdio must not split them.
    std::setvbuf(file, nullptr, _IONBF, 0);
    sink.file = file;
    sink.path = path;
    sink.failure.clear();
    // Room for the overshoot of the last line: 65536 + 16384 = 81920 bytes, so lines up to 16 KiB
    // do not make the buffer grow.
    sink.pending.reserve(pendingLimit + pendingLimit / 4);
    sink.owner = std::this_thread::get_id();
    // Registered once however many files are opened; if atexit refuses, the flag stays false and
    // the next open tries again.
    if (!sink.exitHookInstalled) {
        sink.exitHookInstalled = std::atexit(FlushAtExit) == 0;
    }
    return true;
}

// With no file open, this still returns the outcome of the last one, so repeated calls agree until
// another file is opened.
bool Trace::Close(std::string* error) {
    Sink& sink = TheSink();
    if (sink.file != nullptr) {
        WritePending(sink);
    }
    // Tested again because WritePending() closes the file itself when its write fails.
    if (sink.file != nullptr) {
        if (std::fclose(sink.file) != 0 && sink.failure.empty()) {
            sink.failure = std::strerror(errno);
        }
        sink.file = nullptr;
    }
    if (!sink.failure.empty() && error != nullptr) {
        *error = "writing '" + sink.path + "' failed: " + sink.failure;
    }
    return sink.failure.empty();
}

// Needs no fflush, since OpenFile() asks stdio not to buffer.
void Trace::Flush() {
    WritePending(TheSink());
}

void Trace::KeepInMemory(bool keep) {
    Sink& sink = TheSink();
    sink.keepInMemory = keep;
    // Turning collection off leaves the owner alone, as file output may still be in use on that
    // thread.
    if (keep) {
        sink.owner = std::this_thread::get_id();
    }
}

// A reference to the live list: later events add to it and ClearLines() empties it, so copy what
// must last.
const std::vector<std::string>& Trace::Lines() {
    return TheSink().lines;
}

void Trace::ClearLines() {
    TheSink().lines.clear();
}

bool Trace::Enabled() {
    const Sink& sink = TheSink();
    return sink.file != nullptr || sink.keepInMemory;
}

bool Trace::IsTraceThread() {
    // Relaxed order is enough because only the id itself is compared. Before anything is enabled
    // it is the empty id, which matches no running thread.
    return TheSink().owner.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

nlohmann::json Trace::Parse(std::string_view line) {
    try {
        return nlohmann::json::parse(line.begin(), line.end(), nullptr, false);
    } catch (...) {
        // parse() reports syntax errors as a discarded value; anything else (memory) lands here.
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
}

}  // namespace engine
