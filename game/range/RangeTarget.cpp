/*
 * Takes a practice target from hit to fall. Ordinary damage lowers health, wakes the wave and
 * starts a colour flash; critical damage goes straight to the fall. Both paths return early once
 * IsDead reports true.
 */
#include "game/range/RangeTarget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TransformTween.h"

void RangeTarget::GetDamage(int damage, bool byArrow) {
    (void)byArrow;
    if (IsDead()) {
        return;
    }
    // Counts hits, not damage: a hit of 3 adds 1 here but takes 3 from health.
    ++_hits;
    health -= damage;
    Aggressor::GetDamage();  // an aggressor hit wakes its wave
    StartRoutine(Flash());
    if (health <= 0) {
        Fall();
    }
}

void RangeTarget::GetCriticalDamage(bool byArrow) {
    (void)byArrow;
    if (!IsDead()) {
        health = 0;
        Fall();
    }
}

void RangeTarget::Fall() {
    Dead();
    engine::Transform& transform = GetGameObject().GetTransform();
    const glm::vec3 euler = transform.LocalEulerAngles();
    engine::TransformTween::LocalRotate(transform, {euler.x - 85.0f, euler.y, euler.z}, 0.4f).SetEase(engine::Ease::OutBounce);
}

engine::Routine RangeTarget::Flash() {
    engine::MeshRenderer* renderer = _renderer.Get();
    if (renderer == nullptr) {
        co_return;
    }
    // The shared pointer keeps the material alive across the wait below.
    const std::shared_ptr<engine::Material> own = renderer->GetMaterial();
    const engine::Color normal = own->GetColor();
    own->SetColor(_hitColor);
    co_await engine::WaitRealSeconds(0.12);
    own->SetColor(normal);
}
