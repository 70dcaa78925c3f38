/*
 * Extends the road car with a hit flash and mounted guns by overriding its hit, arrival and
 * break-up hooks. The flash hands one shared material to the listed renderers, plain and skinned,
 * and a timed routine hands the normal one back. The guns live in a separate component that this
 * class starts and stops.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/road/RoadCar.h"
#include "game/road/RoadCarShoot.h"

// The road chase's boss: a road car that flashes _hitColor for hitColorTime on every hit it
// survives, and whose two guns (RoadCarShoot) fire from its arrival beside the hero until it
// blows up.
class RoadCarBoss : public RoadCar {
    QUIVER_COMPONENT(RoadCarBoss)

public:
    static void Reflect(auto& type) {
        // The base fields are added first, so content sets up a boss with the same fields as an
        // ordinary road car plus those below.
        RoadCar::Reflect(type);
        type.Field("_roadCarShoot", &RoadCarBoss::_roadCarShoot)
            .Field("baseMat", &RoadCarBoss::baseMat)
            .Field("_playerModel", &RoadCarBoss::_playerModel)
            .Field("_playerModelSkinnedPart", &RoadCarBoss::_playerModelSkinnedPart)
            .Field("_hitColor", &RoadCarBoss::_hitColor)
            .Field("hitColorTime", &RoadCarBoss::hitColorTime);
    }

    void GetHit() override;
    void EndMove() override;
    void PartsOff() override;
    void ShowHit();

    RoadCarShoot* GetRoadCarShoot() const { return _roadCarShoot.Get(); }
    const std::shared_ptr<engine::Material>& NormalMat() const { return normalMat; }
    const std::shared_ptr<engine::Material>& HitMat() const { return hitMat; }

protected:
    void Awake() override;

private:
    engine::Routine ShowHitContinue();
    void SetModelMaterial(const std::shared_ptr<engine::Material>& material);

    engine::Ref<RoadCarShoot> _roadCarShoot;
    std::shared_ptr<engine::Material> baseMat;
    std::vector<engine::Ref<engine::MeshRenderer>> _playerModel;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> _playerModelSkinnedPart;
    engine::Color _hitColor = engine::Color::White();
    float hitColorTime = 0.1f;
    // Read in Awake from the first entry of _playerModel and given to the listed renderers after a
    // flash, skinned ones included.
    std::shared_ptr<engine::Material> normalMat;
    std::shared_ptr<engine::Material> hitMat;
    engine::RoutineHandle _showHit;
};
