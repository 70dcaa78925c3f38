#pragma once

#include "engine/core/Component.h"

// A developer's way to see the coin burst: while the developer overlay is shown, its "Add money"
// button or the M key adds `amount` money (not saved). Never part of play: without the overlay,
// and in every headless run, it does nothing.
class DevAddMoney : public engine::Component {
    QUIVER_COMPONENT(DevAddMoney)

public:
    static void Reflect(auto& type) { type.Field("amount", &DevAddMoney::amount); }

    static constexpr const char* ACTION = "Add money";

protected:
    void Awake() override;
    void Update() override;

private:
    int amount = 150;
};
