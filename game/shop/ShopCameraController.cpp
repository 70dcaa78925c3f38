/*
 * Starts the level in the shop view and returns the camera to the play view when WeaponShop raises
 * EndShopping. SetStart saves the rig's own settings before it overwrites them, and Moving later
 * eases back to those saved values.
 */
#include "game/shop/ShopCameraController.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"

engine::ThirdPersonFollow* ShopCameraController::Rig() const {
    const engine::VirtualCamera* camera = _virtualCamera.Get();
    return camera != nullptr ? camera->GetBody<engine::ThirdPersonFollow>() : nullptr;
}

void ShopCameraController::SetStart() {
    if (engine::ThirdPersonFollow* rig = Rig()) {
        // The play view must be read before the lines below replace it. A second call to SetStart
        // would save the shop view as the play view.
        _startDistance = rig->CameraDistance();
        _startShoulderOffset = rig->ShoulderOffset();
        _verticalArmLengthStart = rig->VerticalArmLength();
        rig->SetCameraDistance(_endDistance);
        rig->SetShoulderOffset(_endShoulderOffset);
        rig->SetVerticalArmLength(_verticalArmLengthEnd);
    }
    if (WeaponShop* shop = _weaponShop.Get()) {
        shop->EndShopping.Subscribe<&ShopCameraController::Move>(this);
    }
}

void ShopCameraController::Move() {
    if (Rig() == nullptr) {
        return;
    }
    engine::Trace::Event("ShopCameraController", "Move");
    if (_moving.IsSet()) {
        // Stops an earlier move first, so only one routine drives the rig.
        StopRoutine(_moving);
    }
    _moving = StartRoutine(Moving());
}

engine::Routine ShopCameraController::Moving() {
    const CameraView play{_startDistance, _startShoulderOffset, _verticalArmLengthStart};
    // The rig is looked up again every frame: the camera may be gone after any wait.
    while (engine::ThirdPersonFollow* rig = Rig()) {
        // Each step closes only a fraction of the gap, so the approach ends at a tolerance rather
        // than at equality. At speed 1, a distance gap of 5 needs about 6.2 seconds to shrink to
        // 0.01.
        if (glm::distance(rig->ShoulderOffset(), play.shoulderOffset) <= ARRIVED &&
            std::abs(rig->CameraDistance() - play.distance) <= ARRIVED &&
            std::abs(rig->VerticalArmLength() - play.verticalArmLength) <= ARRIVED) {
            break;
        }
        EaseTowards(*rig, play, GetEngine().GetTime().UnscaledDeltaTime(), _moveSpeed);
        co_await engine::WaitNextFrame();
    }
}
