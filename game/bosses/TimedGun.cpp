/*
 * Runs a gun's firing loop and aims each shot at the hero. StartShoot starts the loop, which calls
 * Shoot after each wait, and Shoot leaves the hit decision to DrawShot and the aim point to
 * ShotTarget. The miss count lives in the gun, since DrawShot needs it from one shot to the next.
 */
#include "game/bosses/TimedGun.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Rotation.h"
#include "engine/core/Trace.h"
#include "game/enemies/Bullet.h"
#include "game/enemies/ShotAim.h"
#include "game/player/Player.h"
#include "game/pools/PoolPresenter.h"

void TimedGun::StartShoot() {
    if (_shootStarted) {
        return;
    }
    _shootStarted = true;
    if (GetGameObject().ActiveInHierarchy()) {
        _shootLoop = StartRoutine(ShootLoop());
    }
}

void TimedGun::StopShoot() {
    if (_shootLoop.IsSet()) {
        StopRoutine(_shootLoop);
        // Clearing the handle makes a second call do nothing; _shootStarted stays true, which bars
        // a restart.
        _shootLoop = {};
    }
}

engine::Routine TimedGun::ShootLoop() {
    co_await engine::WaitGameSeconds(_timeBeforeFirstShoot);
    for (;;) {
        Shoot();
        // With the default times of 1 and 3 seconds, shots come about 1, 4 and 7 seconds after the
        // start.
        co_await engine::WaitGameSeconds(_reloadTime);
    }
}

void TimedGun::Shoot() {
    const engine::Transform* spawn = _bulletSpawn.Get();
    const glm::vec3 muzzle = spawn != nullptr ? spawn->Position() : GetTransform().Position();
    Bullet* bullet = PoolPresenter::Instance()->SpawnEnemyBullet(muzzle, engine::rotation::IDENTITY);
    Player* hero = Player::Existing();
    if (bullet == nullptr || hero == nullptr) {
        return;
    }
    engine::Random& rng = GetEngine().Rng();
    const bool hit = DrawShot(rng, _hitChance, _maxMissCount, _missCount);
    targetPos = ShotTarget(*hero, hit, rng);
    engine::Trace::Event(Type().name, "Shot").Field("name", Name()).Field("hit", hit);
    bullet->StartFly(targetPos, hit, _fxScaleMult);
}
