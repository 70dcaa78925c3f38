#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Event.h"
#include "game/core/DataValueSavable.h"

// The player's money balance, saved as "DataValue MoneyDataKey". Changes stay in memory until
// SaveMoneyData. Nothing in play changes the balance (a win awards none); the counters on screen show it, and
// the developer overlay's "Add money" adds some to look at the coin burst.
class MoneyHandler {
public:
    MoneyHandler() = delete;

    // Refuses a negative amount, or one that would take the balance past the largest int (logged
    // as "ArgumentOutOfRange_BadAddedValue"): nothing changes and no event is raised.
    static bool AddMoney(int addedValue);
    // Refuses a negative amount or one larger than the balance (logged as
    // "ArgumentOutOfRange_BadSubtractedValue"): the balance never goes below zero.
    static bool SubtractMoney(int subtractValue);
    static void SaveMoneyData();
    static IntDataValueSavable& MoneyData();

    static inline engine::Event<int> OnValueAdded;
    static inline engine::Event<int> OnValueSubtracted;
    static inline engine::Event<int> OnValueChanged;

private:
    static inline std::unique_ptr<IntDataValueSavable> _moneyData;
    static inline uint64_t _engineSerial = 0;
};
