/*
 * Builds tweens that read and write one property of a Transform through a pair of lambdas. Each
 * goes through Tween::To and then Targeted, which ties it to the transform's game object. The
 * lambdas hold a plain pointer to the Transform, so that tie is what keeps them from running after
 * the object is gone.
 */
#include "engine/tween/TransformTween.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// `angles` moved by whole turns so that each lies within 180 degrees of `end`.
glm::vec3 Nearest(glm::vec3 angles, const glm::vec3& end) {
    // std::remainder rounds to the nearest whole turn, so its result lies in [-180, 180]. From 350
    // to 10 it gives remainder(340, 360) = -20, and the start becomes -10: the tween turns 20
    // degrees forward instead of 340 back. Whole extra turns in `end` vanish too: 0 to 720 starts
    // at 720 and does not move.
    for (int axis = 0; axis < 3; ++axis) {
        angles[axis] = end[axis] + std::remainder(angles[axis] - end[axis], 360.0f);
    }
    return angles;
}

// An empty handle passes through unchanged, since SetTarget does nothing on it.
Tween Targeted(Tween tween, Transform& transform) {
    return tween.SetTarget(transform.GetGameObject());
}

}  // namespace

Tween TransformTween::Move(Transform& transform, const glm::vec3& position, float duration) {
    Transform* target = &transform;
    return Targeted(Tween::To<glm::vec3>([target] { return target->Position(); },
                                         [target](const glm::vec3& value) { target->SetPosition(value); }, position,
                                         duration),
                    transform);
}

Tween TransformTween::LocalMove(Transform& transform, const glm::vec3& position, float duration) {
    Transform* target = &transform;
    return Targeted(Tween::To<glm::vec3>([target] { return target->LocalPosition(); },
                                         [target](const glm::vec3& value) { target->SetLocalPosition(value); },
                                         position, duration),
                    transform);
}

Tween TransformTween::Scale(Transform& transform, const glm::vec3& scale, float duration) {
    Transform* target = &transform;
    return Targeted(Tween::To<glm::vec3>([target] { return target->LocalScale(); },
                                         [target](const glm::vec3& value) { target->SetLocalScale(value); }, scale,
                                         duration),
                    transform);
}

Tween TransformTween::Scale(Transform& transform, float scale, float duration) {
    // Fills all three axes with the one factor, so the result is a uniform scale.
    return Scale(transform, glm::vec3(scale), duration);
}

Tween TransformTween::Rotate(Transform& transform, const glm::vec3& eulerDegrees, float duration) {
    Transform* target = &transform;
    // Copied because the getter runs after this function has returned, when the caller's vector
    // may no longer exist.
    const glm::vec3 end = eulerDegrees;
    // The start is shifted rather than the end, so the tween finishes on exactly the angles asked
    // for. As the shift sits in the getter, it uses the rotation at the moment the tween starts.
    return Targeted(Tween::To<glm::vec3>([target, end] { return Nearest(target->EulerAngles(), end); },
                                         [target](const glm::vec3& value) { target->SetEulerAngles(value); }, end,
                                         duration),
                    transform);
}

Tween TransformTween::LocalRotate(Transform& transform, const glm::vec3& eulerDegrees, float duration) {
    Transform* target = &transform;
    const glm::vec3 end = eulerDegrees;
    return Targeted(Tween::To<glm::vec3>([target, end] { return Nearest(target->LocalEulerAngles(), end); },
                                         [target](const glm::vec3& value) { target->SetLocalEulerAngles(value); },
                                         end, duration),
                    transform);
}

}  // namespace engine
