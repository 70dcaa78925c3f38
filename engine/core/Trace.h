#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

namespace engine {

// The live clock values that stamp every trace line. Owned by the engine's time keeper.
struct TraceClock {
    int64_t frame = 0;    // frames since start
    double time = 0;      // game seconds (scaled, paused with the game)
    double realTime = 0;  // unscaled seconds since start (headless: frames / 60)
};

// The process-wide trace sink: one JSON object per line, one game fact per line. Every part of
// the game writes its facts here, and tests and tools read them back, so the line format is a
// contract (see docs/trace.md). Each line starts with the keys "frame", "time", "real", "source",
// "event", in that order, followed by the fields in the order they were added.
//
// Output goes to a file, to memory (for tests), to both, or nowhere. When it goes nowhere an
// event costs a flag test: nothing is formatted or allocated. File output is buffered in whole
// lines, so the file never holds a partial line; Flush() (the time keeper calls it once a frame),
// Close(), Log::Error and normal process exit write the buffer out.
//
// Use from the thread that enabled the sink only (see IsTraceThread()).
class Trace {
public:
    // Builds one line and commits it when destroyed, normally at the end of the full expression:
    //   Trace::Event("Arrow", "Contact").Field("object", name).Field("head", true);
    // Field keys must not repeat the five header keys.
    class Builder {
    public:
        Builder(const Builder&) = delete;
        Builder& operator=(const Builder&) = delete;
        ~Builder();

        Builder& Field(std::string_view key, bool value) {
            if (_line != nullptr) AppendBool(key, value);
            return *this;
        }
        template <std::integral T>
            requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char8_t> &&
                     !std::same_as<T, char16_t> && !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>)
        Builder& Field(std::string_view key, T value) {
            if (_line != nullptr) {
                if constexpr (std::is_signed_v<T>) {
                    AppendInt(key, static_cast<int64_t>(value));
                } else {
                    AppendUint(key, static_cast<uint64_t>(value));
                }
            }
            return *this;
        }
        // Shortest text that reads back to the same value; NaN and infinities become null.
        Builder& Field(std::string_view key, float value) {
            if (_line != nullptr) AppendFloat(key, value);
            return *this;
        }
        Builder& Field(std::string_view key, double value) {
            if (_line != nullptr) AppendDouble(key, value);
            return *this;
        }
        // UTF-8 text; invalid byte sequences are written as U+FFFD so the line stays valid JSON.
        Builder& Field(std::string_view key, std::string_view value) {
            if (_line != nullptr) AppendString(key, value);
            return *this;
        }
        // A null pointer is written as null.
        Builder& Field(std::string_view key, const char* value) {
            if (_line != nullptr) AppendCString(key, value);
            return *this;
        }
        // Written as [x,y,z].
        Builder& Field(std::string_view key, const glm::vec3& value) {
            if (_line != nullptr) AppendVec3(key, value);
            return *this;
        }
        // json must be exactly one valid JSON value; it is copied as is.
        Builder& RawField(std::string_view key, std::string_view json) {
            if (_line != nullptr) AppendRaw(key, json);
            return *this;
        }

    private:
        friend class Trace;
        Builder(std::string_view source, std::string_view event);

        void AppendKey(std::string_view key);
        void AppendBool(std::string_view key, bool value);
        void AppendInt(std::string_view key, int64_t value);
        void AppendUint(std::string_view key, uint64_t value);
        void AppendFloat(std::string_view key, float value);
        void AppendDouble(std::string_view key, double value);
        void AppendString(std::string_view key, std::string_view value);
        void AppendCString(std::string_view key, const char* value);
        void AppendVec3(std::string_view key, const glm::vec3& value);
        void AppendRaw(std::string_view key, std::string_view json);

        // Null when the sink is disabled. Points at the sink's shared buffer, or at _ownLine when
        // a field's argument itself traced while this line was being built.
        std::string* _line = nullptr;
        std::string _ownLine;
    };

    Trace() = delete;

    // Starts a line from source (the subsystem, e.g. "Arrow") and event (what happened).
    static Builder Event(std::string_view source, std::string_view event) { return Builder(source, event); }

    // clock must stay valid until replaced; null stamps lines with zeros.
    static void SetClock(const TraceClock* clock);

    // Opens path for writing, truncating it, after closing any file already open. On failure
    // returns false, writes the reason to *error when error is not null, and leaves file output off.
    static bool OpenFile(const std::string& path, std::string* error);
    // Writes out buffered lines and closes the file. In-memory collection is not affected. False
    // when any write to the file opened last failed (lines were lost), with the path and the
    // reason in *error when error is not null.
    static bool Close(std::string* error = nullptr);
    // Writes out buffered lines so that readers of the file see every line committed so far.
    static void Flush();

    // Collects every committed line in memory as well (tests). Turning it off keeps the lines
    // collected so far until ClearLines().
    static void KeepInMemory(bool keep);
    // Lines collected in memory, without the trailing newline.
    static const std::vector<std::string>& Lines();
    static void ClearLines();

    // True when a file is open or lines are kept in memory.
    static bool Enabled();
    // True on the thread that last opened the file or turned on in-memory collection. Code that
    // may run on other threads (the log) checks this before tracing.
    static bool IsTraceThread();

    // Parses one trace line. Returns a discarded value (is_discarded()) for anything that is not
    // valid JSON; never throws.
    static nlohmann::json Parse(std::string_view line);
};

}  // namespace engine
