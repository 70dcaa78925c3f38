#include "game/hud/WeaponUI.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TransformTween.h"

void WeaponUI::OnEnable() {
    engine::Transform* weapon = _weapon.Get();
    if (weapon == nullptr) {
        return;
    }
    const glm::vec3 rest = weapon->LocalEulerAngles();
    _firstRotation = rest + _vec * _firstAngle;
    _secondRotation = rest + _vec * _secondAngle;
    weapon->SetLocalEulerAngles(_secondRotation);
    StartRoutine(Move(_weapon));
}

void WeaponUI::OnDisable() {
    StopAllRoutines();
    if (const engine::Transform* weapon = _weapon.Get()) {
        engine::Tween::KillAll(weapon->GetGameObject());
    }
}

engine::Routine WeaponUI::Move(engine::Ref<engine::Transform> weapon) {
    while (true) {
        if (engine::Transform* picture = weapon.Get()) {
            const float swing = 2.0f * moveTime;
            engine::TransformTween::LocalRotate(*picture, _firstRotation, swing).SetRealTime();
            engine::TransformTween::LocalRotate(*picture, _secondRotation, swing).SetDelay(swing).SetRealTime();
        }
        co_await engine::WaitRealSeconds(4.0f * moveTime);
    }
}
