#pragma once

#include "game/bosses/TimedGun.h"

// The helicopter's own gun, started once the helicopter faces the hero and stopped by its fall.
class HelicopterShoot : public TimedGun {
    QUIVER_COMPONENT(HelicopterShoot)

public:
    static void Reflect(auto& type) { TimedGun::Reflect(type); }
};
