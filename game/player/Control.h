#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "game/core/Singleton.h"

// The tuning of the one-finger aim and the mapping from pointer movement to view angles.
class Control : public Singleton<Control> {
    QUIVER_COMPONENT(Control)

public:
    static void Reflect(auto& type) {
        type.Field("rotationSensitivity", &Control::rotationSensitivity)
            .Field("percentScreenToAutoMove", &Control::percentScreenToAutoMove)
            .Field("autoMoveSpeed", &Control::autoMoveSpeed)
            .Field("downX", &Control::downX)
            .Field("upX", &Control::upX)
            .Field("leftY", &Control::leftY)
            .Field("rightY", &Control::rightY);
    }

    // The view's new (pitch, yaw, 0) in degrees from its target rotation and the pointer's move
    // this frame (screen pixels, y up). Each pixel of drag turns rotationSensitivity / 60 degrees,
    // at any frame rate (rightwards raises the yaw, upwards lowers the pitch). A pointer in a band
    // along a screen edge turns the view towards that edge at autoMoveSpeed × rotationSensitivity
    // degrees per second of unscaled time. Pitch stays within [-upX, -downX], yaw within
    // [leftY, rightY].
    glm::vec3 CalculateRotate(const glm::quat& targetRotate, const glm::vec3& currentPosition,
                              const glm::vec3& lastPosition) const;

private:
    float rotationSensitivity = 8.0f;
    float percentScreenToAutoMove = 0.1f;
    float autoMoveSpeed = 1.0f;
    float downX = -30.0f;
    float upX = 30.0f;
    float leftY = -30.0f;
    float rightY = 30.0f;
};
