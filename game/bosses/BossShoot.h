#pragma once

#include <glm/vec3.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/enemies/EnemyAnimationCallback.h"

class Aggressor;

// A boss's cannon. It keeps turning toward its aim point for as long as it lives; once the boss
// turns hostile it triggers its "Shoot" clip every `reloadTime` seconds, and the clip's release
// frame fires an enemy bullet. A shot hits with chance `_hitChance`, and always after
// `_maxMissCount` misses in a row (its own count, not the wave's). Stopped, it never starts again.
class BossShoot : public engine::Component {
    QUIVER_COMPONENT(BossShoot)

public:
    static void Reflect(auto& type) {
        type.Field("_hitChance", &BossShoot::_hitChance)
            .Field("_maxMissCount", &BossShoot::_maxMissCount)
            .Field("_bulletSpawn", &BossShoot::_bulletSpawn)
            .Field("reloadTime", &BossShoot::reloadTime)
            .Field("_cannon", &BossShoot::_cannon)
            .Field("_enemyAnimationCallback", &BossShoot::_enemyAnimationCallback)
            .Field("_animator", &BossShoot::_animator);
    }

    // How fast the cannon follows its aim point (share of the remaining turn per second).
    static constexpr float AIM_RATE = 8.0f;

    void StartShoot();
    void StopShoot();
    void StopShoot(Aggressor& aggressor);
    void PrepareShoot();
    void Shoot();

    bool ShootStarted() const { return _shootStarted; }
    bool IsLooping() const { return IsRoutineRunning(_shootLoop); }
    int MissCount() const { return _missCount; }
    const glm::vec3& TargetPos() const { return targetPos; }
    engine::GameObject* Cannon() const { return _cannon.Get(); }

    static constexpr int ShootAnimHash = engine::Animator::StringToHash("Shoot");

protected:
    void Awake() override;

private:
    engine::Routine ShootLoop();
    engine::Routine Aim();

    float _hitChance = 0.1f;
    int _maxMissCount = 5;
    engine::Ref<engine::Transform> _bulletSpawn;
    float reloadTime = 3.0f;
    engine::Ref<Aggressor> _aggressor;
    engine::RoutineHandle _shootLoop;
    bool _shootStarted = false;
    int _missCount = 0;
    engine::Ref<engine::GameObject> _cannon;
    engine::Ref<EnemyAnimationCallback> _enemyAnimationCallback;
    engine::Ref<engine::Animator> _animator;
    glm::vec3 targetPos{0.0f};
};
