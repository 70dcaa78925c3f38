/*
 * Turns the wheels a little each frame in one routine that Activate starts and Deactivate ends.
 */
#include "game/road/WheelRotate.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"

void WheelRotate::Activate() {
    // A second routine would turn the wheels twice per frame.
    if (IsRoutineRunning(_rotate)) {
        return;
    }
    _rotate = StartRoutine(Rotate());
}

void WheelRotate::Deactivate() {
    if (_rotate.IsSet()) {
        StopRoutine(_rotate);
        _rotate = {};
    }
}

engine::Routine WheelRotate::Rotate() {
    for (;;) {
        // At the default 20 degrees per second, a 0.05 s frame turns a wheel by 1 degree.
        const float radians = glm::radians(speed * GetTime().DeltaTime());
        for (const engine::Ref<engine::Transform>& each : _wheels) {
            // A wheel knocked off flies on by itself.
            if (engine::Transform* wheel = each.Get(); wheel != nullptr && wheel->IsChildOf(GetTransform())) {
                wheel->SetRotation(glm::angleAxis(radians, -wheel->Right()) * wheel->Rotation());
            }
        }
        co_await engine::WaitNextFrame();
    }
}
