#pragma once

#include "engine/core/Component.h"
#include "game/enemies/EnemyPartType.h"

// On each collider object of a body: which part of it this is.
class Part : public engine::Component {
    QUIVER_COMPONENT(Part)

public:
    static void Reflect(auto& type) { type.Field("_partType", &Part::_partType); }

    EnemyPartType PartType() const { return _partType; }

protected:
    EnemyPartType _partType = EnemyPartType::Body;
};
