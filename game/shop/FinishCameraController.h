#pragma once

#include <glm/vec3.hpp>

#include "engine/camera/ThirdPersonFollow.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

// Pulls the follow camera out to the end view when the level ends, won or lost: for
// 3 / `_moveSpeed` real seconds each frame closes the fraction `_moveSpeed` × frame time of the
// gap (about 95 % of it in all), then stops wherever the rig has got to. Slow motion does not slow
// it. A rig whose body is not a third-person follow is left alone.
class FinishCameraController : public engine::Component {
    QUIVER_COMPONENT(FinishCameraController)

public:
    static void Reflect(auto& type) {
        type.Field("_virtualCamera", &FinishCameraController::_virtualCamera)
            .Field("_endDistance", &FinishCameraController::_endDistance)
            .Field("_moveSpeed", &FinishCameraController::_moveSpeed)
            .Field("_endShoulderOffset", &FinishCameraController::_endShoulderOffset)
            .Field("_verticalArmLengthEnd", &FinishCameraController::_verticalArmLengthEnd);
    }

    void Move();

    engine::VirtualCamera* GetVirtualCamera() const { return _virtualCamera.Get(); }

protected:
    void Awake() override;

private:
    engine::Routine Moving();
    engine::ThirdPersonFollow* Rig() const;

    engine::Ref<engine::VirtualCamera> _virtualCamera;
    float _endDistance = 10.0f;
    float _moveSpeed = 1.0f;
    glm::vec3 _endShoulderOffset{0.0f};
    float _verticalArmLengthEnd = 0.0f;
    engine::RoutineHandle _moving;
};
