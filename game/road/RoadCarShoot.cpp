#include "game/road/RoadCarShoot.h"

#include "engine/core/Engine.h"
#include "engine/core/Rotation.h"
#include "engine/core/Trace.h"
#include "game/enemies/Bullet.h"
#include "game/player/Player.h"
#include "game/pools/PoolPresenter.h"

void RoadCarShoot::StartShoot() {
    if (_shootStarted) {
        return;
    }
    _shootStarted = true;
    _shootLoopLeft = StartRoutine(ShootLoop(_bulletSpawnLeft, _reloadTimeLeft));
    _shootLoopRight = StartRoutine(ShootLoop(_bulletSpawnRight, _reloadTimeRight));
}

void RoadCarShoot::StopShoot() {
    if (_shootLoopLeft.IsSet()) {
        StopRoutine(_shootLoopLeft);
        _shootLoopLeft = {};
    }
    if (_shootLoopRight.IsSet()) {
        StopRoutine(_shootLoopRight);
        _shootLoopRight = {};
    }
}

engine::Routine RoadCarShoot::ShootLoop(engine::Ref<engine::Transform> bulletSpawn, float reloadTime) {
    co_await engine::WaitGameSeconds(_timeBeforeFirstShoot);
    for (;;) {
        Shoot(bulletSpawn);
        co_await engine::WaitGameSeconds(reloadTime);
    }
}

void RoadCarShoot::Shoot(const engine::Ref<engine::Transform>& bulletSpawn) {
    const engine::Transform* muzzle = bulletSpawn.Get();
    PoolPresenter* pools = PoolPresenter::Instance();
    Player* hero = Player::Existing();
    if (muzzle == nullptr || pools == nullptr || hero == nullptr) {
        return;
    }
    Bullet* bullet = pools->SpawnEnemyBullet(muzzle->Position(), engine::rotation::IDENTITY);
    if (bullet == nullptr) {
        return;
    }
    const bool hit = GetEngine().Rng().Value() <= _hitChance || _missCount >= _maxMissCount;
    glm::vec3 aim = hero->GetTransform().Position();
    if (hit) {
        if (const engine::Transform* point = hero->HitPoint()) {
            aim = point->Position();
        }
        _missCount = 0;
    } else {
        const auto& points = hero->MissPoints();
        if (!points.empty()) {
            const int index = GetEngine().Rng().Range(0, static_cast<int>(points.size()));
            if (const engine::Transform* point = points[static_cast<size_t>(index)].Get()) {
                aim = point->Position();
            }
        }
        ++_missCount;
    }
    targetPos = aim;
    engine::Trace::Event("RoadCarShoot", "Shot").Field("hit", hit).Field("missCount", _missCount);
    bullet->StartFly(aim, hit, _fxScaleMult);
}
