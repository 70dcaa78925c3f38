/*
 * Keeps one savable balance behind static methods, with MoneyData as the single way to it. Adding
 * and subtracting check the amount first, then change the value, then raise the events; writing to
 * storage is left to SaveMoneyData.
 */
#include "game/core/MoneyHandler.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

IntDataValueSavable& MoneyHandler::MoneyData() {
    // Made once per run of the engine, like the class's first use in a run of the app.
    const uint64_t serial = engine::Engine::Current().Serial();
    // The static object can outlive an engine, so a changed serial replaces it rather than
    // carrying the old run's balance over.
    if (!_moneyData || _engineSerial != serial) {
        _moneyData = std::make_unique<IntDataValueSavable>("MoneyDataKey");
        _engineSerial = serial;
    }
    return *_moneyData;
}

// The limit is tested by subtraction, which cannot overflow for a balance of zero or more: at
// 2147483600 an addition of 47 passes and 48 is refused.
bool MoneyHandler::AddMoney(int addedValue) {
    IntDataValueSavable& money = MoneyData();
    // A sum past the largest int would wrap to a negative balance.
    if (addedValue < 0 || addedValue > std::numeric_limits<int>::max() - money.Value()) {
        engine::Log::Error("ArgumentOutOfRange_BadAddedValue: cannot add {} money to a balance of {}", addedValue,
                           money.Value());
        return false;
    }
    money.SetValue(money.Value() + addedValue);
    engine::Trace::Event("MoneyHandler", "Add").Field("value", addedValue).Field("balance", money.Value());
    OnValueAdded.Raise(addedValue);
    OnValueChanged.Raise(money.Value());
    return true;
}

bool MoneyHandler::SubtractMoney(int subtractValue) {
    IntDataValueSavable& money = MoneyData();
    if (subtractValue < 0 || subtractValue > money.Value()) {
        engine::Log::Error("ArgumentOutOfRange_BadSubtractedValue: cannot subtract {} from a balance of {}",
                           subtractValue, money.Value());
        return false;
    }
    money.SetValue(money.Value() - subtractValue);
    // Both events come after the new balance is set: taking 30 from 100 raises 30 here, then 70.
    OnValueSubtracted.Raise(subtractValue);
    OnValueChanged.Raise(money.Value());
    return true;
}

void MoneyHandler::SaveMoneyData() {
    MoneyData().Save();
}
