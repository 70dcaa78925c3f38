#include "game/player/Control.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"

namespace {

// The movement along one axis: the edge bands override the pointer's own move.
float AxisMove(float current, float last, float extent, float band, float autoMove) {
    if (current <= band * extent) {
        return -autoMove;
    }
    if (current >= (1.0f - band) * extent) {
        return autoMove;
    }
    return current - last;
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
    const float dx = AxisMove(currentPosition.x, lastPosition.x, width, percentScreenToAutoMove, autoMoveSpeed);
    const float dy = AxisMove(currentPosition.y, lastPosition.y, height, percentScreenToAutoMove, autoMoveSpeed);
    const glm::vec3 euler = engine::Transform::ToEuler(targetRotate);
    const float step = rotationSensitivity * engine::Engine::Current().GetTime().UnscaledDeltaTime();
    const float pitch = std::clamp(Signed(euler.x - dy * step), -upX, -downX);
    const float yaw = std::clamp(Signed(euler.y + dx * step), leftY, rightY);
    return {pitch, yaw, 0.0f};
}
