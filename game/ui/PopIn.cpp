/*
 * Shrinks the object to nothing on enable and tweens it back to the scale saved in Awake.
 */
#include "game/ui/PopIn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTween.h"

void PopIn::Awake() {
    // Must be read before OnEnable zeroes it.
    _scale = GetGameObject().GetTransform().LocalScale();
}

void PopIn::OnEnable() {
    engine::Transform& transform = GetGameObject().GetTransform();
    transform.SetLocalScale(glm::vec3(0.0f));
    engine::TransformTween::Scale(transform, _scale, duration).SetDelay(delay).SetEase(ease).SetRealTime();
}
