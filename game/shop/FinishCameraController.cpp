/*
 * Moves the follow camera to its end view once GameLoop raises OnEndGame. Move starts a routine
 * that eases the rig a little each frame on unscaled time and ends after a fixed duration.
 */
#include "game/shop/FinishCameraController.h"

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "game/core/GameLoop.h"
#include "game/shop/CameraEasing.h"

void FinishCameraController::Awake() {
    if (GameLoop* loop = GameLoop::Instance()) {
        loop->OnEndGame.Subscribe<&FinishCameraController::Move>(this);
    }
}

engine::ThirdPersonFollow* FinishCameraController::Rig() const {
    const engine::VirtualCamera* camera = _virtualCamera.Get();
    // Null both when no camera is set and when its body is of another kind.
    return camera != nullptr ? camera->GetBody<engine::ThirdPersonFollow>() : nullptr;
}

void FinishCameraController::Move() {
    if (Rig() == nullptr) {
        return;
    }
    engine::Trace::Event("FinishCameraController", "Move");
    // A repeated call replaces the running move, so two routines never ease the same rig at once.
    if (_moving.IsSet()) {
        StopRoutine(_moving);
    }
    _moving = StartRoutine(Moving());
}

engine::Routine FinishCameraController::Moving() {
    const CameraView end{_endDistance, _endShoulderOffset, _verticalArmLengthEnd};
    // A speed of 2 gives 1.5 seconds. A speed of zero or less gives 0, which avoids the division
    // and skips the loop.
    const float duration = _moveSpeed > 0.0f ? 3.0f / _moveSpeed : 0.0f;
    float elapsed = 0.0f;
    // Real time throughout; the rig is looked up again after every wait.
    while (elapsed < duration) {
        engine::ThirdPersonFollow* rig = Rig();
        if (rig == nullptr) {
            co_return;
        }
        const float frame = GetEngine().GetTime().UnscaledDeltaTime();
        EaseTowards(*rig, end, frame, _moveSpeed);
        elapsed += frame;
        co_await engine::WaitNextFrame();
    }
}
