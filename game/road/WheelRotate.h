#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

// Spins a car's wheels about their axles (each wheel's own right axis, rolling forward along its
// −z) at `speed` degrees per second of game time, from the first frame until deactivated.
class WheelRotate : public engine::Component {
    QUIVER_COMPONENT(WheelRotate)

public:
    static void Reflect(auto& type) { type.Field("_wheels", &WheelRotate::_wheels).Field("speed", &WheelRotate::speed); }

    void Activate();
    void Deactivate();
    bool IsSpinning() const { return IsRoutineRunning(_rotate); }

protected:
    void Start() override { Activate(); }

private:
    engine::Routine Rotate();

    std::vector<engine::Ref<engine::Transform>> _wheels;
    float speed = 20.0f;
    engine::RoutineHandle _rotate;
};
