/*
 * Follows a target at constant speed in unscaled time, with the aiming events switching between
 * two speeds.
 */
#include "game/road/LerpMoveToTarget.h"

#include <glm/geometric.hpp>

#include "engine/core/Time.h"

void LerpMoveToTarget::Start() {
    _speed = _upSpeed;
    if (ControlSystem* control = _controlSystem.Get()) {
        control->ToFightingStance.Subscribe<&LerpMoveToTarget::Down>(this);
        control->OutFightingStance.Subscribe<&LerpMoveToTarget::Up>(this);
    }
}

void LerpMoveToTarget::Update() {
    const engine::Transform* target = _target.Get();
    if (target == nullptr) {
        return;
    }
    engine::Transform& transform = GetTransform();
    const glm::vec3 gap = target->Position() - transform.Position();
    const float length = glm::length(gap);
    const float step = GetTime().UnscaledDeltaTime() * _speed;
    // A gap of 2 and a step of 0.16 move it by 0.08 of the gap. Snapping when the step covers the
    // gap prevents overshoot and also avoids dividing by a zero length.
    transform.SetPosition(length <= step ? target->Position() : transform.Position() + gap * (step / length));
}
