/*
 * Keeps play counters in the engine's key-value store and writes each analytics call to the trace.
 * Every public event first goes through BeginSessionOnce, so the session start precedes whichever
 * event comes first. Counters are updated even when tracing is off, since only TraceCall checks
 * for that. LevelStart also compares the level's number with the stored one to tell a new level
 * from a repeat.
 */
#include "game/services/MyAnalyticsManager.h"

#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"

#include <nlohmann/json.hpp>

namespace {

constexpr std::string_view SESSION_COUNTER = "Analytics_SessionCounter";
constexpr std::string_view TOTAL_LEVEL_START_COUNTER = "Analytics_TotalLevelStartCounter";
constexpr std::string_view LEVEL_PREVIOUS_NUMBER = "Analytics_LevelPreviousNumber";
constexpr std::string_view LEVEL_INCREMENTAL_NUMBER = "Analytics_LevelIncrementalNumber";

engine::KeyValueStore& Store() {
    return engine::Engine::Current().Store();
}

// The local back end: each call is one trace line named after it, with its arguments in order.
void TraceCall(std::string_view call, const nlohmann::json& args) {
    if (engine::Trace::Enabled()) {
        engine::Trace::Event("MyAnalyticsManager", call).RawField("args", args.dump());
    }
}

int64_t Increment(std::string_view key) {
    // A missing key counts as 0, so the first call stores and returns 1.
    const int64_t value = Store().GetInt(key, 0) + 1;
    Store().SetInt(key, value);
    return value;
}

// The number at the end of a level's name ("Level12" gives 12), or 0 when it has none.
int64_t TrailingNumber(std::string_view name) {
    size_t start = name.size();
    // At most nine digits are taken, which keeps the number at 999999999 or below:
    // "Level1234567890" gives 234567890. The cast is needed because std::isdigit is undefined for
    // negative char values.
    while (start > 0 && std::isdigit(static_cast<unsigned char>(name[start - 1])) && name.size() - start < 9) {
        --start;
    }
    int64_t number = 0;
    for (size_t i = start; i < name.size(); ++i) {
        // For "12" the value goes 0, 1, then 1 * 10 + 2 = 12.
        number = number * 10 + (name[i] - '0');
    }
    return number;
}

}  // namespace

void MyAnalyticsManager::BeginSessionOnce() {
    const uint64_t serial = engine::Engine::Current().Serial();
    // Comparing engine serials instead of a plain flag lets a new engine in the same process count
    // as a new session.
    if (_sessionEngineSerial == serial) {
        return;
    }
    _sessionEngineSerial = serial;
    const int64_t sessions = Increment(SESSION_COUNTER);
    TraceCall("SessionStart", nlohmann::json::array({sessions}));
}

void MyAnalyticsManager::LevelStart(std::string_view levelRealNumber, std::string_view levelType,
                                    std::string_view levelDiff) {
    BeginSessionOnce();
    const int64_t total = Increment(TOTAL_LEVEL_START_COUNTER);
    const int64_t number = TrailingNumber(levelRealNumber);
    // HasKey matters for a name without digits: its number 0 equals the default, so the very first
    // start would otherwise look like a repeat. Starting Level3, Level3 and Level4 on an empty
    // store raises the incremental number by 2 and the total by 3.
    if (!Store().HasKey(LEVEL_PREVIOUS_NUMBER) || Store().GetInt(LEVEL_PREVIOUS_NUMBER, 0) != number) {
        Increment(LEVEL_INCREMENTAL_NUMBER);
        Store().SetInt(LEVEL_PREVIOUS_NUMBER, number);
    }
    (void)total;
    TraceCall("LevelStart", nlohmann::json::array({levelRealNumber, levelType, levelDiff}));
}

void MyAnalyticsManager::LevelWin(int score) {
    BeginSessionOnce();
    TraceCall("LevelWin", nlohmann::json::array({score}));
}

void MyAnalyticsManager::LevelRestart() {
    BeginSessionOnce();
    // The explicit empty array makes the trace show [] for a call without arguments, where a
    // default json value would give null.
    TraceCall("LevelRestart", nlohmann::json::array());
}

void MyAnalyticsManager::SetUniqueLevelsCount(int count) {
    BeginSessionOnce();
    TraceCall("SetUniqueLevelsCount", nlohmann::json::array({count}));
}

void MyAnalyticsManager::SetLevelsRandomizer(bool enabled) {
    BeginSessionOnce();
    TraceCall("SetLevelsRandomizer", nlohmann::json::array({enabled}));
}
