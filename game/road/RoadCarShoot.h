#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

// The two guns of the road boss car, one on each side. Each fires at its own pace once started;
// most shots miss, but the misses in a row of both guns are counted together, and once there have
// been _maxMissCount of them the next shot of either gun hits. Started once, stopped for good.
class RoadCarShoot : public engine::Component {
    QUIVER_COMPONENT(RoadCarShoot)

public:
    static void Reflect(auto& type) {
        type.Field("_hitChance", &RoadCarShoot::_hitChance)
            .Field("_maxMissCount", &RoadCarShoot::_maxMissCount)
            .Field("_reloadTimeLeft", &RoadCarShoot::_reloadTimeLeft)
            .Field("_reloadTimeRight", &RoadCarShoot::_reloadTimeRight)
            .Field("_timeBeforeFirstShoot", &RoadCarShoot::_timeBeforeFirstShoot)
            .Field("_fxScaleMult", &RoadCarShoot::_fxScaleMult)
            .Field("_bulletSpawnLeft", &RoadCarShoot::_bulletSpawnLeft)
            .Field("_bulletSpawnRight", &RoadCarShoot::_bulletSpawnRight);
    }

    void StartShoot();
    void StopShoot();
    void Shoot(const engine::Ref<engine::Transform>& bulletSpawn);

    int MissCount() const { return _missCount; }
    bool ShootStarted() const { return _shootStarted; }
    const glm::vec3& TargetPos() const { return targetPos; }

private:
    engine::Routine ShootLoop(engine::Ref<engine::Transform> bulletSpawn, float reloadTime);

    float _hitChance = 0.1f;
    int _maxMissCount = 5;
    float _reloadTimeLeft = 3.0f;
    float _reloadTimeRight = 3.0f;
    float _timeBeforeFirstShoot = 1.0f;
    float _fxScaleMult = 2.0f;
    engine::Ref<engine::Transform> _bulletSpawnLeft;
    engine::Ref<engine::Transform> _bulletSpawnRight;
    engine::RoutineHandle _shootLoopLeft;
    engine::RoutineHandle _shootLoopRight;
    bool _shootStarted = false;
    int _missCount = 0;
    glm::vec3 targetPos{0.0f};
};
