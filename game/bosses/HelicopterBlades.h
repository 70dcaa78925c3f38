#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

// A helicopter's rotor. Once activated it spins for good about its visual centre (the centre of
// its renderer's bounds, marked by its first child) and shows its rotor effect.
class HelicopterBlades : public engine::Component {
    QUIVER_COMPONENT(HelicopterBlades)

public:
    static void Reflect(auto& type) {
        type.Field("speed", &HelicopterBlades::speed)
            .Field("_particles", &HelicopterBlades::_particles)
            .Field("right", &HelicopterBlades::right);
    }

    void Activate();
    void Deactivate();

    engine::Transform* Center() const { return center.Get(); }
    bool IsTurning() const { return IsRoutineRunning(_rotate); }

protected:
    void Awake() override;

private:
    engine::Routine Rotate();

    float speed = 20.0f;
    engine::Ref<engine::GameObject> _particles;
    bool right = false;
    glm::vec3 startPos{0.0f};
    engine::RoutineHandle _rotate;
    engine::Ref<engine::Transform> center;
};
