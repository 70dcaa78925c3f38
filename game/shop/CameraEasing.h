#pragma once

#include <algorithm>

#include <glm/vec3.hpp>

#include "engine/camera/ThirdPersonFollow.h"

// The view of a third-person follow rig that the shop and finish camera moves ease between.
struct CameraView {
    float distance = 0.0f;
    glm::vec3 shoulderOffset{0.0f};
    float verticalArmLength = 0.0f;
};

// One frame of an exponential approach: each of the rig's three parameters closes the fraction
// clamp(unscaledDeltaTime × rate, 0, 1) of its gap to `target`.
inline void EaseTowards(engine::ThirdPersonFollow& rig, const CameraView& target, float unscaledDeltaTime, float rate) {
    const float step = std::clamp(unscaledDeltaTime * rate, 0.0f, 1.0f);
    rig.SetCameraDistance(rig.CameraDistance() + (target.distance - rig.CameraDistance()) * step);
    rig.SetShoulderOffset(rig.ShoulderOffset() + (target.shoulderOffset - rig.ShoulderOffset()) * step);
    rig.SetVerticalArmLength(rig.VerticalArmLength() + (target.verticalArmLength - rig.VerticalArmLength()) * step);
}
