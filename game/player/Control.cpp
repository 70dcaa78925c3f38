#include "game/player/Control.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"

namespace {

// A pixel of drag turns the view by the angle one pixel turned it in a frame at the target 60
// frames per second, whatever the frame rate now.
constexpr float DRAG_SECONDS_PER_PIXEL = 1.0f / 60.0f;

// The turn along one axis in degrees, before its sign: a pointer in an edge band stands for a
// steady move of `autoMove` pixels per frame at the target frame rate, so it turns at a steady
// rate; anywhere else the pointer's own move counts, the same at any frame rate.
float AxisTurn(float current, float last, float extent, float band, float autoMove, float sensitivity,
               float deltaTime) {
    if (current <= band * extent) {
        return -autoMove * sensitivity * deltaTime;
    }
    if (current >= (1.0f - band) * extent) {
        return autoMove * sensitivity * deltaTime;
    }
    return (current - last) * sensitivity * DRAG_SECONDS_PER_PIXEL;
}

// Into (-180, 180]: the remainder keeps the dividend's sign, then anything from 180 up wraps.
float Signed(float degrees) {
    float angle = std::fmod(degrees, 360.0f);
    if (angle >= 180.0f) {
        angle -= 360.0f;
    }
    return angle;
}

}  // namespace

glm::vec3 Control::CalculateRotate(const glm::quat& targetRotate, const glm::vec3& currentPosition,
                                   const glm::vec3& lastPosition) const {
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    const float deltaTime = engine::Engine::Current().GetTime().UnscaledDeltaTime();
    const float yawTurn = AxisTurn(currentPosition.x, lastPosition.x, width, percentScreenToAutoMove, autoMoveSpeed,
                                   rotationSensitivity, deltaTime);
    const float pitchTurn = AxisTurn(currentPosition.y, lastPosition.y, height, percentScreenToAutoMove,
                                     autoMoveSpeed, rotationSensitivity, deltaTime);
    const glm::vec3 euler = engine::Transform::ToEuler(targetRotate);
    const float pitch = std::clamp(Signed(euler.x - pitchTurn), -upX, -downX);
    const float yaw = std::clamp(Signed(euler.y + yawTurn), leftY, rightY);
    return {pitch, yaw, 0.0f};
}
