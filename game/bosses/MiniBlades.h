#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

// A small rotor (a tail rotor) with no effect of its own, always spinning about its local right
// axis once activated.
class MiniBlades : public engine::Component {
    QUIVER_COMPONENT(MiniBlades)

public:
    static void Reflect(auto& type) { type.Field("speed", &MiniBlades::speed); }

    void Activate();
    void Deactivate();

    engine::Transform* Center() const { return center.Get(); }
    bool IsTurning() const { return IsRoutineRunning(_rotate); }

protected:
    void Awake() override;

private:
    engine::Routine Rotate();

    float speed = 20.0f;
    glm::vec3 startPos{0.0f};
    engine::RoutineHandle _rotate;
    engine::Ref<engine::Transform> center;
};
