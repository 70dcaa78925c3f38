#include "game/hud/WeaponUI.h"

#include "engine/core/GameObject.h"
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
    // One tween back and forth for as long as it is enabled: a swing every 2 × moveTime, made
    // once, so the rocking costs nothing from frame to frame.
    _swing = engine::TransformTween::LocalRotate(*weapon, _firstRotation, 2.0f * moveTime)
                 .SetLoops(-1, engine::LoopType::Yoyo)
                 .SetRealTime();
}

void WeaponUI::OnDisable() {
    _swing.Kill();
}
