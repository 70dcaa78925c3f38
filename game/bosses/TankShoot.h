#pragma once

#include "game/bosses/TimedGun.h"

// The tank's gun, started when the tank stops at its target point; it stops only with the tank's
// object.
class TankShoot : public TimedGun {
    QUIVER_COMPONENT(TankShoot)

public:
    static void Reflect(auto& type) { TimedGun::Reflect(type); }
};
