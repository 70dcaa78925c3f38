#pragma once

#include "engine/core/Component.h"

// Marks the object that holds a level's weapon shop; it has no behaviour of its own.
class WeaponStorage : public engine::Component {
    QUIVER_COMPONENT(WeaponStorage)
};
