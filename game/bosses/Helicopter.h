#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/physics/Collision.h"
#include "game/bosses/Vehicle.h"

// The helicopter's hull piece: a Vehicle that also reports what it runs into once its boss can
// be hurt.
class Helicopter : public Vehicle {
    QUIVER_COMPONENT(Helicopter)

public:
    static void Reflect(auto& type) { Vehicle::Reflect(type); }

    engine::Event<const engine::Collision&, glm::vec3> OnCollision;

protected:
    void OnCollisionEnter(const engine::Collision& collision) override;
};
