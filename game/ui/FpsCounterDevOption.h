#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// The developer's frame-rate counter: `_counterText` shows frames per second, counted over half a
// second of real time, when switched on. The switch is the overlay's "Frame-rate counter" button
// and is remembered under "showFpsCounterKey".
class FpsCounterDevOption : public engine::Component {
    QUIVER_COMPONENT(FpsCounterDevOption)

public:
    static void Reflect(auto& type) { type.Field("_counterText", &FpsCounterDevOption::_counterText); }

    static constexpr const char* KEY = "showFpsCounterKey";
    static constexpr const char* ACTION = "Frame-rate counter";
    static constexpr float PERIOD = 0.5f;

    bool IsShown() const { return _shown; }
    void Toggle();

protected:
    void Awake() override;
    void Update() override;

private:
    void Show(bool shown);

    engine::Ref<engine::Text> _counterText;
    bool _shown = false;
    float _elapsed = 0.0f;
    int _frames = 0;
};
