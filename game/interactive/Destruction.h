/*
 * Declares a component whose Start gives the listed bodies one impulse, tuned by reflected fields.
 */
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"

// Debris that flies apart when the broken model first appears.
class Destruction : public engine::Component {
    QUIVER_COMPONENT(Destruction)

public:
    static void Reflect(auto& type) {
        type.Field("_objectParts", &Destruction::_objectParts)
            .Field("_force", &Destruction::_force)
            .Field("_radius", &Destruction::_radius)
            .Field("randomDirection", &Destruction::randomDirection);
    }

protected:
    void Start() override;

private:
    std::vector<engine::Ref<engine::Rigidbody>> _objectParts;
    float _force = 10.0f;
    // Passed as the explosion's radius for each part; the random shift of the origin is a fixed 1
    // unit either way and doesn't scale with it.
    float _radius = 1.0f;
    bool randomDirection = false;
};
