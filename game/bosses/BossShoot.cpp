/*
 * Turns a cannon toward a stored aim point each frame and, independently, paces the shots. Awake
 * subscribes to the events and starts Aim; the aggro event starts ShootLoop, which only sets an
 * animator trigger. The bullet leaves in Shoot, called back by the animation. Shoot writes
 * targetPos and Aim reads it, so the cannon follows the last shot's target rather than the hero's
 * live position.
 */
#include "game/bosses/BossShoot.h"

#include "engine/core/Engine.h"
#include "engine/core/Rotation.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "game/aggressors/Aggressor.h"
#include "game/enemies/Bullet.h"
#include "game/enemies/ShotAim.h"
#include "game/player/Player.h"
#include "game/pools/PoolPresenter.h"

void BossShoot::Awake() {
    _aggressor = GetComponent<Aggressor>();
    if (Aggressor* aggressor = _aggressor.Get()) {
        aggressor->OnStartAggro.Subscribe<&BossShoot::StartShoot>(this);
        // StopShoot is overloaded, so the cast picks the version whose signature matches the
        // event.
        aggressor->OnDead.Subscribe<static_cast<void (BossShoot::*)(Aggressor&)>(&BossShoot::StopShoot)>(this);
    }
    Player* hero = Player::Existing();
    if (hero != nullptr) {
        hero->OnDead.Subscribe<static_cast<void (BossShoot::*)()>(&BossShoot::StopShoot)>(this);
    }
    if (EnemyAnimationCallback* callback = _enemyAnimationCallback.Get()) {
        callback->OnShoot.Subscribe<&BossShoot::Shoot>(this);
    }
    // Gives Aim a point to face before the first shot; without a hero hit point it stays at the
    // origin.
    if (hero != nullptr) {
        if (const engine::Transform* point = hero->HitPoint()) {
            targetPos = point->Position();
        }
    }
    StartRoutine(Aim());
}

engine::Routine BossShoot::Aim() {
    for (;;) {
        if (engine::GameObject* cannon = _cannon.Get()) {
            engine::Transform& transform = cannon->GetTransform();
            // Measured from one unit above the cannon, which tilts the aim down: a cannon at
            // height 2 and a target at height 1, 10 ahead, give (0, -2, 10).
            const glm::vec3 below = targetPos - (transform.Position() + glm::vec3(0, 1, 0));
            const glm::quat wanted = engine::rotation::LookRotation(below);
            // A 0.02 s frame covers 0.16 of the remaining turn, so the cannon eases in.
            transform.SetRotation(
                engine::rotation::Lerp(transform.Rotation(), wanted, GetTime().DeltaTime() * AIM_RATE));
        }
        co_await engine::WaitNextFrame();
    }
}

void BossShoot::StartShoot() {
    // The flag is never cleared, so another aggro event cannot restart a loop that was stopped or
    // ended.
    if (_shootStarted) {
        return;
    }
    _shootStarted = true;
    _shootLoop = StartRoutine(ShootLoop());
}

void BossShoot::StopShoot() {
    if (_shootLoop.IsSet()) {
        StopRoutine(_shootLoop);
        _shootLoop = {};
    }
}

void BossShoot::StopShoot(Aggressor& aggressor) {
    (void)aggressor;
    StopShoot();
}

void BossShoot::PrepareShoot() {
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetTrigger(ShootAnimHash);
    }
}

engine::Routine BossShoot::ShootLoop() {
    for (;;) {
        const engine::GameObject* cannon = _cannon.Get();
        // Tested before each trigger; a lost or inactive cannon ends the loop instead of pausing
        // it.
        if (cannon == nullptr || !cannon->ActiveInHierarchy()) {
            co_return;
        }
        PrepareShoot();
        co_await engine::WaitGameSeconds(reloadTime);
    }
}

void BossShoot::Shoot() {
    const engine::Transform* spawn = _bulletSpawn.Get();
    const glm::vec3 muzzle = spawn != nullptr ? spawn->Position() : GetTransform().Position();
    PoolPresenter* pools = PoolPresenter::Instance();
    Bullet* bullet = pools->SpawnEnemyBullet(muzzle, engine::rotation::IDENTITY);
    Player* hero = Player::Existing();
    if (bullet == nullptr || hero == nullptr) {
        return;
    }
    engine::Random& rng = GetEngine().Rng();
    const bool hit = DrawShot(rng, _hitChance, _maxMissCount, _missCount);
    // Stored in the member so that Aim turns to this shot's target, even for a miss.
    targetPos = ShotTarget(*hero, hit, rng);
    engine::Trace::Event("BossShoot", "Shot").Field("name", Name()).Field("hit", hit);
    bullet->StartFly(targetPos, hit, 1.0f);
}
