#pragma once

#include <glm/vec3.hpp>

#include "engine/camera/ThirdPersonFollow.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/shop/CameraEasing.h"
#include "game/shop/WeaponShop.h"

// Opens a shop level with the follow camera pulled out to the shop view, and eases it back to the
// play view (the rig's own settings) when the weapon choice ends, on real time: `_moveSpeed` is the
// fraction of the gap closed per second. A rig whose body is not a third-person follow is left
// alone.
class ShopCameraController : public engine::Component {
    QUIVER_COMPONENT(ShopCameraController)

public:
    static void Reflect(auto& type) {
        type.Field("_weaponShop", &ShopCameraController::_weaponShop)
            .Field("_virtualCamera", &ShopCameraController::_virtualCamera)
            .Field("_moveSpeed", &ShopCameraController::_moveSpeed)
            .Field("_endDistance", &ShopCameraController::_endDistance)
            .Field("_endShoulderOffset", &ShopCameraController::_endShoulderOffset)
            .Field("_verticalArmLengthEnd", &ShopCameraController::_verticalArmLengthEnd);
    }

    // How close (metres) each parameter must come to the play view for the move to end.
    static constexpr float ARRIVED = 0.01f;

    void SetStart();
    void Move();

    WeaponShop* GetWeaponShop() const { return _weaponShop.Get(); }
    engine::VirtualCamera* GetVirtualCamera() const { return _virtualCamera.Get(); }

protected:
    void Awake() override { SetStart(); }

private:
    engine::Routine Moving();
    engine::ThirdPersonFollow* Rig() const;

    engine::Ref<WeaponShop> _weaponShop;
    engine::Ref<engine::VirtualCamera> _virtualCamera;
    float _moveSpeed = 1.0f;
    float _endDistance = 10.0f;
    glm::vec3 _endShoulderOffset{0.0f};
    float _verticalArmLengthEnd = 0.0f;
    float _startDistance = 0.0f;
    glm::vec3 _startShoulderOffset{0.0f};
    float _verticalArmLengthStart = 0.0f;
    engine::RoutineHandle _moving;
};
