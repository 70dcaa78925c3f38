/*
 * Swaps the boss car's materials when it is hit and ties its guns to the car's progress. Awake
 * prepares the two materials that ShowHit and ShowHitContinue later switch between. Each override
 * runs the base behaviour first, except PartsOff, whose base is empty.
 */
#include "game/road/RoadCarBoss.h"

void RoadCarBoss::Awake() {
    RoadCar::Awake();
    if (!_playerModel.empty()) {
        if (const engine::MeshRenderer* renderer = _playerModel.front().Get()) {
            normalMat = renderer->GetSharedMaterial();
        }
    }
    // A copy of its own, so tinting it leaves baseMat and whatever else shares that material
    // unchanged.
    hitMat = std::make_shared<engine::Material>(baseMat ? *baseMat : engine::Material());
    hitMat->SetColor(_hitColor);
}

void RoadCarBoss::GetHit() {
    RoadCar::GetHit();
    if (_health > 0) {
        ShowHit();
    }
}

void RoadCarBoss::ShowHit() {
    SetModelMaterial(hitMat);
    // Stopping the earlier timer keeps it from ending this flash early: with 0.1 s, hits at 0 and
    // 0.06 s keep the car lit until about 0.16 s.
    if (_showHit.IsSet()) {
        StopRoutine(_showHit);
    }
    _showHit = StartRoutine(ShowHitContinue());
}

engine::Routine RoadCarBoss::ShowHitContinue() {
    co_await engine::WaitGameSeconds(hitColorTime);
    SetModelMaterial(normalMat);
}

void RoadCarBoss::SetModelMaterial(const std::shared_ptr<engine::Material>& material) {
    for (const engine::Ref<engine::MeshRenderer>& model : _playerModel) {
        if (engine::MeshRenderer* renderer = model.Get()) {
            renderer->SetSharedMaterial(material);
        }
    }
    for (const engine::Ref<engine::SkinnedMeshRenderer>& model : _playerModelSkinnedPart) {
        if (engine::SkinnedMeshRenderer* renderer = model.Get()) {
            renderer->SetSharedMaterial(material);
        }
    }
}

void RoadCarBoss::EndMove() {
    RoadCar::EndMove();
    if (RoadCarShoot* guns = _roadCarShoot.Get()) {
        guns->StartShoot();
    }
}

void RoadCarBoss::PartsOff() {
    if (RoadCarShoot* guns = _roadCarShoot.Get()) {
        guns->StopShoot();
    }
    // A flash cut short by the blast would leave the flying pieces lit.
    if (normalMat) {
        SetModelMaterial(normalMat);
    }
}
