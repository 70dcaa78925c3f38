/*
 * Gives bosses a shared hit flash, death step and trace lines. Awake prepares a normal and a hit
 * material; ShowHit puts the hit one on the meshes and HitColor later puts the normal one back.
 * Damage and freeze do nothing at this level.
 */
#include "game/bosses/Boss.h"

#include "engine/core/Trace.h"

void Boss::Awake() {
    if (!_playerModel.empty()) {
        if (const engine::MeshRenderer* first = _playerModel.front().Get()) {
            // This one material is restored on every listed mesh, skinned parts included, so the
            // meshes are expected to share it.
            normalMat = first->GetSharedMaterial();
        }
    }
    // A copy, so tinting it leaves baseMat unchanged; without a baseMat a default material is
    // tinted.
    hitMat = std::make_shared<engine::Material>(baseMat ? *baseMat : engine::Material());
    hitMat->SetColor(_hitColor);
}

void Boss::GetDamage(int damage, bool byArrow) {
    (void)damage;
    (void)byArrow;
}

void Boss::Freeze(float time, bool byArrow) {
    (void)time;
    (void)byArrow;
}

void Boss::Dead() {
    // Tested here as well as in Aggressor::Dead, so a repeated call writes no second trace line.
    if (_isDead) {
        return;
    }
    engine::Trace::Event("Boss", "Dead").Field("name", Name());
    Aggressor::Dead();
}

void Boss::ShowHit() {
    SetModelMaterial(hitMat);
    if (GetGameObject().ActiveInHierarchy()) {
        StartRoutine(HitColor());
    }
}

engine::Routine Boss::HitColor() {
    // At the default 0.1, hits at 0 and 0.06 seconds restore the material at about 0.1 and again
    // at 0.16.
    co_await engine::WaitGameSeconds(hitColorTime);
    SetModelMaterial(normalMat);
}

void Boss::SetModelMaterial(const std::shared_ptr<engine::Material>& material) {
    for (const auto& entry : _playerModel) {
        if (engine::MeshRenderer* renderer = entry.Get()) {
            renderer->SetSharedMaterial(material);
        }
    }
    for (const auto& entry : _playerModelSkinnedPart) {
        if (engine::SkinnedMeshRenderer* renderer = entry.Get()) {
            renderer->SetSharedMaterial(material);
        }
    }
}

void Boss::TraceHit(bool accepted, int hits) const {
    engine::Trace::Event("Boss", "Hit").Field("name", Name()).Field("accepted", accepted).Field("hits", hits);
}

void Boss::TracePhase(std::string_view phase) const {
    engine::Trace::Event("Boss", "Phase").Field("name", Name()).Field("phase", phase);
}
