#pragma once

#include <glm/vec3.hpp>

#include "engine/camera/CameraBody.h"

namespace engine {

// A body stage that keeps the camera behind and beside its virtual camera's follow target, the
// way an over-the-shoulder view does. With P the (damped) target position, R the target's world
// rotation and Y its yaw alone:
//   shoulder = P + Y * (shoulderOffset.x * s, shoulderOffset.y, shoulderOffset.z), s = 2 * cameraSide - 1
//   hand     = shoulder + R * (0, verticalArmLength, 0)
//   camera   = hand - R * (0, 0, cameraDistance), looking along the target's forward (rotation R).
// So cameraSide 1 puts the camera on the target's right, 0 on its left, 0.5 straight behind.
//
// Damping (seconds per axis, in the target's yaw frame: x sideways, y up, z forward) is how long
// P takes to close 99% of a jump of the target; 0 follows exactly. It runs on game time.
class ThirdPersonFollow final : public CameraBody {
    QUIVER_COMPONENT(ThirdPersonFollow)

public:
    static void Reflect(auto& type) {
        type.Field("damping", &ThirdPersonFollow::_damping)
            .Field("shoulderOffset", &ThirdPersonFollow::_shoulderOffset)
            .Field("verticalArmLength", &ThirdPersonFollow::_verticalArmLength)
            .Field("cameraSide", &ThirdPersonFollow::_cameraSide)
            .Field("cameraDistance", &ThirdPersonFollow::_cameraDistance);
    }

    CameraBodyKind Kind() const override { return CameraBodyKind::ThirdPersonFollow; }

    // Metres behind the hand. [Limit: >= 0]
    float CameraDistance() const { return _cameraDistance; }
    void SetCameraDistance(float distance);
    // Metres from the target to the shoulder, in the target's yaw frame.
    glm::vec3 ShoulderOffset() const { return _shoulderOffset; }
    void SetShoulderOffset(const glm::vec3& offset) { _shoulderOffset = offset; }
    // Metres from the shoulder up to the hand, along the target's up.
    float VerticalArmLength() const { return _verticalArmLength; }
    void SetVerticalArmLength(float length) { _verticalArmLength = length; }
    // 0 left .. 1 right. [Limit: 0 to 1]
    float CameraSide() const { return _cameraSide; }
    void SetCameraSide(float side);
    // Seconds per axis. [Limit: >= 0]
    glm::vec3 Damping() const { return _damping; }
    void SetDamping(const glm::vec3& damping);

    void Place(const VirtualCamera& camera, CameraState& state, float deltaTime, bool snap) override;

    // The camera state for a target at `position` with `rotation`, without damping.
    CameraState Evaluate(const glm::vec3& position, const glm::quat& rotation) const;

private:
    glm::vec3 _damping{0.1f, 0.5f, 0.3f};
    glm::vec3 _shoulderOffset{0.5f, -0.4f, 0.0f};
    float _verticalArmLength = 0.4f;
    float _cameraSide = 1.0f;
    float _cameraDistance = 2.0f;

    glm::vec3 _dampedPosition{0.0f};
};

}  // namespace engine
