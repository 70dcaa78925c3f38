#pragma once

#include "engine/core/Component.h"

// Where the hero stands for a wave; he walks to its position and turns to its facing.
class WavePoint : public engine::Component {
    QUIVER_COMPONENT(WavePoint)
};
