#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"

// The slow-motion button: earned by `_hitToShowButton` counted arrow hits, hidden while the hero
// walks, and when pressed slows the whole game to `_timeSpeed` for `_slowTime` real seconds.
class SlowMoControl : public engine::Component {
    QUIVER_COMPONENT(SlowMoControl)

public:
    static void Reflect(auto& type) {
        type.Field("_slowTime", &SlowMoControl::_slowTime)
            .Field("_timeSpeed", &SlowMoControl::_timeSpeed)
            .Field("_hitToShowButton", &SlowMoControl::_hitToShowButton)
            .Field("_slowButton", &SlowMoControl::_slowButton);
    }

    bool Active() const { return active; }

protected:
    void Awake() override;
    void Start() override;

private:
    void ClickButton();
    void Activate();
    void CheckHitCount(int count);
    void ShowButton();
    void HideButton();
    void ForceStop();
    engine::Routine Stop();

    float _slowTime = 3.0f;
    float _timeSpeed = 0.5f;
    int _hitToShowButton = 10;
    engine::Ref<engine::Button> _slowButton;
    engine::Ref<engine::GameObject> _buttonObject;
    engine::RoutineHandle _end;
    bool active = false;
};
