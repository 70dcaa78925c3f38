#pragma once

#include <iterator>
#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace engine {

// The game's log. Each message goes to stderr (unless quiet) and, on the trace thread, into the
// trace as a "Log"/"Log" line with fields "level" ("info", "warning", "error") and "text", so
// tests can check what was reported. Format strings are checked at compile time (fmt syntax).
//
// Safe to call from any thread; messages from threads other than the trace thread reach stderr
// only. An error also flushes the trace file, since an error is often the last thing before a
// crash.
class Log {
public:
    enum class Level { Info, Warning, Error };

    Log() = delete;

    template <typename... A>
    static void Info(fmt::format_string<A...> format, A&&... args) {
        Format(Level::Info, format, std::forward<A>(args)...);
    }
    template <typename... A>
    static void Warning(fmt::format_string<A...> format, A&&... args) {
        Format(Level::Warning, format, std::forward<A>(args)...);
    }
    template <typename... A>
    static void Error(fmt::format_string<A...> format, A&&... args) {
        Format(Level::Error, format, std::forward<A>(args)...);
    }

    // Quiet silences stderr (tests, headless runs); the trace still gets every message.
    static void SetQuiet(bool quiet);
    static bool Quiet();

private:
    template <typename... A>
    static void Format(Level level, fmt::format_string<A...> format, A&&... args) {
        // Short messages are formatted on the stack.
        fmt::memory_buffer text;
        fmt::vformat_to(std::back_inserter(text), format, fmt::make_format_args(args...));
        Write(level, std::string_view(text.data(), text.size()));
    }

    static void Write(Level level, std::string_view text);
};

}  // namespace engine
