#pragma once

// The framework's level statistics in the key-value store. Each setter writes its key and folds
// the store's log into the file at once.
class Statistics {
public:
    Statistics() = delete;

    static int PlayerLevel();  // "Level", 1 when absent
    static void SetPlayerLevel(int level);
    static int CurrentLevelNumber();  // "CurrentLevelNumber", 0 when absent
    static void SetCurrentLevelNumber(int number);
    static bool AllLevelsCompleted();  // "AllLevelsCompleted" == 1
    static void SetAllLevelsCompleted(bool completed);
};
