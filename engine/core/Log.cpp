/*
 * Sends each message to a coloured stderr logger and, on the trace thread, to the trace as well.
 * The two outputs are independent: quiet turns off only the first.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <memory>

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include "engine/core/Trace.h"

namespace engine {

namespace {

// Relaxed order is enough, since the flag guards no other data.
std::atomic<bool> quietLog{false};

// Not registered with spdlog's global registry, so no other code can replace or drop it.
spdlog::logger& StderrLogger() {
    // Created once on first use, even if several threads log at the same moment; the sink takes
    // its own lock for each write.
    static const std::shared_ptr<spdlog::logger> logger = [] {
        auto created = std::make_shared<spdlog::logger>("quiver", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        created->set_pattern("%H:%M:%S.%e %^%l%$: %v");
        created->set_level(spdlog::level::info);
        return created;
    }();
    return *logger;
}

spdlog::level::level_enum SpdlogLevel(Log::Level level) {
    switch (level) {
        case Log::Level::Info: return spdlog::level::info;
        case Log::Level::Warning: return spdlog::level::warn;
        case Log::Level::Error: return spdlog::level::err;
    }
    return spdlog::level::err;
}

const char* LevelName(Log::Level level) {
    switch (level) {
        case Log::Level::Info: return "info";
        case Log::Level::Warning: return "warning";
        case Log::Level::Error: return "error";
    }
    return "error";
}

}  // namespace

void Log::SetQuiet(bool quiet) {
    quietLog.store(quiet, std::memory_order_relaxed);
}

bool Log::Quiet() {
    return quietLog.load(std::memory_order_relaxed);
}

void Log::Write(Level level, std::string_view text) {
    if (!Quiet()) {
        // Passed as an argument, so braces in the finished text aren't read as another format.
        StderrLogger().log(SpdlogLevel(level), "{}", text);
    }
    if (!Trace::IsTraceThread()) {
        return;
    }
    Trace::Event("Log", "Log").Field("level", LevelName(level)).Field("text", text);
    // Flushed after the event is written, so the error itself reaches the file.
    if (level == Level::Error) {
        Trace::Flush();
    }
}

}  // namespace engine
