#pragma once

#include "engine/core/Component.h"

// One stop of a patrol path: how long a patrolling enemy stands here before walking on, and
// whether it turns toward the hero meanwhile.
class Point : public engine::Component {
    QUIVER_COMPONENT(Point)

public:
    static void Reflect(auto& type) {
        type.Field("stayTime", &Point::stayTime).Field("lookAtPlayer", &Point::lookAtPlayer);
    }

    // Seconds of game time; 0 walks on at once.
    float StayTime() const { return stayTime; }
    bool LookAtPlayer() const { return lookAtPlayer; }

private:
    float stayTime = 0.0f;
    bool lookAtPlayer = false;
};
