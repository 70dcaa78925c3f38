/*
 * Runs one endless firing routine per gun, each round of which sends a bullet from the enemy pool.
 * Both routines share _missCount, so a miss from one gun brings the other closer to its certain
 * hit. Whether a shot hits is settled before the bullet flies, and the aim point follows from
 * that.
 */
#include "game/road/RoadCarShoot.h"

#include "engine/core/Engine.h"
#include "engine/core/Rotation.h"
#include "engine/core/Trace.h"
#include "game/enemies/Bullet.h"
#include "game/enemies/ShotAim.h"
#include "game/player/Player.h"
#include "game/pools/PoolPresenter.h"

void RoadCarShoot::StartShoot() {
    if (_shootStarted) {
        return;
    }
    // StopShoot leaves this set, so a later StartShoot does nothing.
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
    // Both guns wait this out together; with the default times each fires at about 1, 4 and 7 s.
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
    // The bullet is taken before the draw, so a failed spawn does not count as a miss.
    Bullet* bullet = pools->SpawnEnemyBullet(muzzle->Position(), engine::rotation::IDENTITY);
    if (bullet == nullptr) {
        return;
    }
    engine::Random& rng = GetEngine().Rng();
    const bool hit = DrawShot(rng, _hitChance, _maxMissCount, _missCount);
    targetPos = ShotTarget(*hero, hit, rng);
    engine::Trace::Event("RoadCarShoot", "Shot").Field("hit", hit).Field("missCount", _missCount);
    bullet->StartFly(targetPos, hit, _fxScaleMult);
}
