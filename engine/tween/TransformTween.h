#pragma once

#include <glm/vec3.hpp>

#include "engine/tween/Tween.h"

namespace engine {

class Transform;

// Tweens of a Transform, targeted at its object so that they die with it. Rotations take Euler
// angles in degrees and turn each axis the short way round (at most 180 degrees).
class TransformTween {
public:
    TransformTween() = delete;

    static Tween Move(Transform& transform, const glm::vec3& position, float duration);
    static Tween LocalMove(Transform& transform, const glm::vec3& position, float duration);
    static Tween Scale(Transform& transform, const glm::vec3& scale, float duration);
    static Tween Scale(Transform& transform, float scale, float duration);
    static Tween Rotate(Transform& transform, const glm::vec3& eulerDegrees, float duration);
    static Tween LocalRotate(Transform& transform, const glm::vec3& eulerDegrees, float duration);
};

}  // namespace engine
