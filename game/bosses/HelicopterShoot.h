#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

// The helicopter's own gun: no clip and no cannon to turn. Started once the helicopter faces the
// hero, it fires an enemy bullet every `_reloadTime` seconds after a first pause; a shot hits
// with chance `_hitChance`, and always after `_maxMissCount` misses in a row. Stopped, it never
// starts again.
class HelicopterShoot : public engine::Component {
    QUIVER_COMPONENT(HelicopterShoot)

public:
    static void Reflect(auto& type) {
        type.Field("_bulletSpawn", &HelicopterShoot::_bulletSpawn)
            .Field("_hitChance", &HelicopterShoot::_hitChance)
            .Field("_maxMissCount", &HelicopterShoot::_maxMissCount)
            .Field("_reloadTime", &HelicopterShoot::_reloadTime)
            .Field("_timeBeforeFirstShoot", &HelicopterShoot::_timeBeforeFirstShoot)
            .Field("_fxScaleMult", &HelicopterShoot::_fxScaleMult);
    }

    void StartShoot();
    void StopShoot();
    void Shoot();

    bool ShootStarted() const { return _shootStarted; }
    bool IsLooping() const { return IsRoutineRunning(_shootLoop); }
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
