#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

// The tank's gun: once started it waits `_timeBeforeFirstShoot`, then fires an enemy bullet every
// `_reloadTime` seconds of game time. A shot hits with chance `_hitChance`, and always after
// `_maxMissCount` misses in a row. Started once; it stops only with the tank's object.
class TankShoot : public engine::Component {
    QUIVER_COMPONENT(TankShoot)

public:
    static void Reflect(auto& type) {
        type.Field("_bulletSpawn", &TankShoot::_bulletSpawn)
            .Field("_hitChance", &TankShoot::_hitChance)
            .Field("_maxMissCount", &TankShoot::_maxMissCount)
            .Field("_reloadTime", &TankShoot::_reloadTime)
            .Field("_timeBeforeFirstShoot", &TankShoot::_timeBeforeFirstShoot)
            .Field("_fxScaleMult", &TankShoot::_fxScaleMult);
    }

    void StartShoot();
    void StopShoot();
    void Shoot();

    bool ShootStarted() const { return _shootStarted; }
    int MissCount() const { return _missCount; }
    const glm::vec3& TargetPos() const { return targetPos; }

private:
    engine::Routine ShootLoop();

    engine::Ref<engine::Transform> _bulletSpawn;
    float _hitChance = 0.1f;
    int _maxMissCount = 5;
    float _reloadTime = 3.0f;
    float _timeBeforeFirstShoot = 1.0f;
    float _fxScaleMult = 2.0f;
    engine::RoutineHandle _shootLoop;
    bool _shootStarted = false;
    int _missCount = 0;
    glm::vec3 targetPos{0.0f};
};
