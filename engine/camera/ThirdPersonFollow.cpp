/*
 * Places a camera behind and beside a followed transform by smoothing the target's position and
 * building a shoulder, hand and camera chain from it. Place keeps the smoothed position between
 * frames and passes it to Evaluate, which changes no state. Only position lags; the target's
 * rotation applies at once. The first placement needs a snap, since the stored position starts at
 * the origin.
 */
#include "engine/camera/ThirdPersonFollow.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// ln(100): a damping time closes 99% of the gap.
constexpr float DAMPING_RATE = 4.60517f;

glm::quat YawOf(const glm::quat& rotation) {
    const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    if (forward.x * forward.x + forward.z * forward.z < 1e-8f) {
        // Looking straight up or down: the heading is where the top of the view points.
        const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
        // Looking straight down, the view's top points along the heading; looking straight up, it
        // points backwards, hence the flipped sign.
        const float sign = forward.y < 0.0f ? 1.0f : -1.0f;
        return glm::angleAxis(std::atan2(sign * up.x, sign * up.z), glm::vec3(0.0f, 1.0f, 0.0f));
    }
    return glm::angleAxis(std::atan2(forward.x, forward.z), glm::vec3(0.0f, 1.0f, 0.0f));
}

float DampFactor(float damping, float deltaTime) {
    if (damping <= 0.0f) {
        return 1.0f;
    }
    // Exponential decay does not depend on how time is split: with damping 0.5, one step of 0.5 s
    // closes 99%, and two of 0.25 s close 90% each, again leaving 1%.
    return 1.0f - std::exp(-DAMPING_RATE * deltaTime / damping);
}

}  // namespace

void ThirdPersonFollow::SetCameraDistance(float distance) {
    _cameraDistance = std::max(distance, 0.0f);
}

void ThirdPersonFollow::SetCameraSide(float side) {
    _cameraSide = std::clamp(side, 0.0f, 1.0f);
}

void ThirdPersonFollow::SetDamping(const glm::vec3& damping) {
    _damping = glm::max(damping, glm::vec3(0.0f));
}

CameraState ThirdPersonFollow::Evaluate(const glm::vec3& position, const glm::quat& rotation) const {
    // Clamped here too because the reflected field can be filled without the setter; 0, 0.5 and 1
    // become -1, 0 and 1.
    const float side = 2.0f * std::clamp(_cameraSide, 0.0f, 1.0f) - 1.0f;
    const glm::vec3 offset(_shoulderOffset.x * side, _shoulderOffset.y, _shoulderOffset.z);
    const glm::vec3 shoulder = position + YawOf(rotation) * offset;
    const glm::vec3 hand = shoulder + rotation * glm::vec3(0.0f, _verticalArmLength, 0.0f);
    CameraState state;
    state.position = hand - rotation * glm::vec3(0.0f, 0.0f, _cameraDistance);
    state.rotation = rotation;
    return state;
}

void ThirdPersonFollow::Place(const VirtualCamera& camera, CameraState& state, float deltaTime, bool snap) {
    const Transform* target = camera.Follow();
    if (target == nullptr) {
        return;
    }
    const glm::vec3 position = target->Position();
    const glm::quat rotation = target->Rotation();
    if (snap) {
        _dampedPosition = position;
    } else {
        const glm::quat yaw = YawOf(rotation);
        glm::vec3 gap = glm::inverse(yaw) * (position - _dampedPosition);
        for (int axis = 0; axis < 3; ++axis) {
            gap[axis] *= DampFactor(_damping[axis], deltaTime);
        }
        _dampedPosition += yaw * gap;
    }
    const CameraState placed = Evaluate(_dampedPosition, rotation);
    // Copied one by one to keep the caller's field of view, which Evaluate leaves at its default.
    state.position = placed.position;
    state.rotation = placed.rotation;
}

}  // namespace engine
