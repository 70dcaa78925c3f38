#pragma once

#include <memory>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/enemies/EnemyBodyBase.h"

// The armoured car's driver: a body with no behaviour of its own. The car flashes it on each
// hit, freezes it and, on the last hit, bursts it; its collider pieces (DriverPart) hand every
// hit to the car.
class Driver : public EnemyBodyBase {
    QUIVER_COMPONENT(Driver)

public:
    static void Reflect(auto& type) {
        EnemyBodyBase::Reflect(type);
        type.Field("_animator", &Driver::_animator);
    }

    void GetHit() { ShowHit(); }
    void Dead() { DeadDemonstration(); }
    // Stops the body in its pose, in the freeze material, for `time` seconds of game time.
    void Freeze(float time);

private:
    engine::Routine FreezeOff(float time);

    engine::Ref<engine::Animator> _animator;
};
