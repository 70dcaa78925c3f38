#pragma once

#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

// The gun of a vehicle boss that has no clip and no cannon to turn. Started once, it waits
// `_timeBeforeFirstShoot`, then fires an enemy bullet from `_bulletSpawn` every `_reloadTime`
// seconds of game time; a shot hits with chance `_hitChance`, and always after `_maxMissCount`
// misses in a row. Stopped, it never starts again. Each shot traces "<kind>"/"Shot" (`name`, `hit`).
class TimedGun : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_bulletSpawn", &TimedGun::_bulletSpawn)
            .Field("_hitChance", &TimedGun::_hitChance)
            .Field("_maxMissCount", &TimedGun::_maxMissCount)
            .Field("_reloadTime", &TimedGun::_reloadTime)
            .Field("_timeBeforeFirstShoot", &TimedGun::_timeBeforeFirstShoot)
            .Field("_fxScaleMult", &TimedGun::_fxScaleMult);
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
