/*
 * Fires enemy bullets at the hero on a timer. StartShoot launches a routine that waits once, then
 * alternates Shoot with the reload wait until StopShoot ends it. Each shot settles hit or miss
 * first and then picks an aim point to match, while _missCount carries over between shots so that
 * a run of misses ends in a forced hit.
 */
#include "game/bosses/TankShoot.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Rotation.h"
#include "engine/core/Trace.h"
#include "game/enemies/Bullet.h"
#include "game/player/Player.h"
#include "game/pools/PoolPresenter.h"

void TankShoot::StartShoot() {
    if (_shootStarted) {
        return;
    }
    _shootStarted = true;
    if (GetGameObject().ActiveInHierarchy()) {
        _shootLoop = StartRoutine(ShootLoop());
    }
}

void TankShoot::StopShoot() {
    if (_shootLoop.IsSet()) {
        StopRoutine(_shootLoop);
        _shootLoop = {};
    }
}

engine::Routine TankShoot::ShootLoop() {
    co_await engine::WaitGameSeconds(_timeBeforeFirstShoot);
    for (;;) {
        Shoot();
        co_await engine::WaitGameSeconds(_reloadTime);
    }
}

void TankShoot::Shoot() {
    const engine::Transform* spawn = _bulletSpawn.Get();
    const glm::vec3 muzzle = spawn != nullptr ? spawn->Position() : GetTransform().Position();
    Bullet* bullet = PoolPresenter::Instance()->SpawnEnemyBullet(muzzle, engine::rotation::IDENTITY);
    Player* hero = Player::Existing();
    if (bullet == nullptr || hero == nullptr) {
        return;
    }
    // The roll comes first, so a forced hit still draws a number. With _maxMissCount at 5, five
    // misses bring _missCount to 5 and the sixth shot hits whatever the roll.
    const bool hit = GetEngine().Rng().Value() <= _hitChance || _missCount >= _maxMissCount;
    // The hero's own position stays the target when the hit point or the chosen miss point is not
    // there.
    glm::vec3 target = hero->GetTransform().Position();
    if (hit) {
        if (const engine::Transform* point = hero->HitPoint()) {
            target = point->Position();
        }
        _missCount = 0;
    } else {
        const auto& points = hero->MissPoints();
        if (!points.empty()) {
            const int index = GetEngine().Rng().Range(0, static_cast<int>(points.size()));
            if (const engine::Transform* point = points[static_cast<size_t>(index)].Get()) {
                target = point->Position();
            }
        }
        ++_missCount;
    }
    targetPos = target;
    engine::Trace::Event("TankShoot", "Shot").Field("name", Name()).Field("hit", hit);
    bullet->StartFly(target, hit, _fxScaleMult);
}
