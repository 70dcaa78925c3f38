#include "game/services/MyAnalyticsManager.h"

#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"

namespace {

constexpr std::string_view SESSION_COUNTER = "Analytics_SessionCounter";
constexpr std::string_view TOTAL_LEVEL_START_COUNTER = "Analytics_TotalLevelStartCounter";
constexpr std::string_view LEVEL_PREVIOUS_NUMBER = "Analytics_LevelPreviousNumber";
constexpr std::string_view LEVEL_INCREMENTAL_NUMBER = "Analytics_LevelIncrementalNumber";

engine::KeyValueStore& Store() {
    return engine::Engine::Current().Store();
}

int64_t Increment(std::string_view key) {
    const int64_t value = Store().GetInt(key, 0) + 1;
    Store().SetInt(key, value);
    return value;
}

// The number at the end of a level's name ("Level12" gives 12), or 0 when it has none.
int64_t TrailingNumber(std::string_view name) {
    size_t start = name.size();
    while (start > 0 && std::isdigit(static_cast<unsigned char>(name[start - 1])) && name.size() - start < 9) {
        --start;
    }
    int64_t number = 0;
    for (size_t i = start; i < name.size(); ++i) {
        number = number * 10 + (name[i] - '0');
    }
    return number;
}

}  // namespace

void MyAnalyticsManager::BeginSessionOnce() {
    const uint64_t serial = engine::Engine::Current().Serial();
    if (_sessionEngineSerial == serial) {
        return;
    }
    _sessionEngineSerial = serial;
    const int64_t sessions = Increment(SESSION_COUNTER);
    engine::Trace::Event("Analytics", "SessionStart").Field("session", sessions);
}

void MyAnalyticsManager::LevelStart(std::string_view levelRealNumber, std::string_view levelType,
                                    std::string_view levelDiff) {
    BeginSessionOnce();
    const int64_t total = Increment(TOTAL_LEVEL_START_COUNTER);
    const int64_t number = TrailingNumber(levelRealNumber);
    if (!Store().HasKey(LEVEL_PREVIOUS_NUMBER) || Store().GetInt(LEVEL_PREVIOUS_NUMBER, 0) != number) {
        Increment(LEVEL_INCREMENTAL_NUMBER);
        Store().SetInt(LEVEL_PREVIOUS_NUMBER, number);
    }
    engine::Trace::Event("Analytics", "LevelStart")
        .Field("level", levelRealNumber)
        .Field("type", levelType)
        .Field("difficulty", levelDiff)
        .Field("totalStarts", total);
}

void MyAnalyticsManager::LevelWin(int score) {
    BeginSessionOnce();
    engine::Trace::Event("Analytics", "LevelWin").Field("score", score);
}

void MyAnalyticsManager::LevelRestart() {
    BeginSessionOnce();
    engine::Trace::Event("Analytics", "LevelRestart");
}

void MyAnalyticsManager::SetUniqueLevelsCount(int count) {
    BeginSessionOnce();
    engine::Trace::Event("Analytics", "SetUniqueLevelsCount").Field("count", count);
}

void MyAnalyticsManager::SetLevelsRandomizer(bool enabled) {
    BeginSessionOnce();
    engine::Trace::Event("Analytics", "SetLevelsRandomizer").Field("enabled", enabled);
}
