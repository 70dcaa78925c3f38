#pragma once

#include <cstdint>
#include <string_view>

// The analytics facade. The local back end writes each call to the trace ("MyAnalyticsManager" lines) and
// keeps its counters in the key-value store:
//   "Analytics_SessionCounter"          app starts (counted on the first call of a run)
//   "Analytics_TotalLevelStartCounter"  level starts, all time
//   "Analytics_LevelPreviousNumber"     the number of the level last started (its name's digits)
//   "Analytics_LevelIncrementalNumber"  level starts that began a different level than the last
class MyAnalyticsManager {
public:
    MyAnalyticsManager() = delete;

    static void LevelStart(std::string_view levelRealNumber, std::string_view levelType, std::string_view levelDiff);
    static void LevelWin(int score);
    static void LevelRestart();
    static void SetUniqueLevelsCount(int count);
    static void SetLevelsRandomizer(bool enabled);

private:
    static void BeginSessionOnce();

    static inline uint64_t _sessionEngineSerial = 0;
};
