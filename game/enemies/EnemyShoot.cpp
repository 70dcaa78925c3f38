/*
 * Drives an enemy's shooting through events. Awake shows the used weapon and subscribes; taking
 * the fight position starts ShootLoop, which only triggers the animation, and the animation
 * callback then calls Shoot to spawn and send the projectile. The death of the enemy or of the
 * hero ends the loop. The miss count that decides a shot lives on the wave, so Shoot reads it
 * before aiming and updates it before the projectile flies.
 */
#include "game/enemies/EnemyShoot.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Rotation.h"
#include "engine/core/Trace.h"
#include "game/enemies/Bullet.h"
#include "game/enemies/ShotAim.h"
#include "game/enemies/Enemy.h"
#include "game/player/Player.h"
#include "game/pools/PoolPresenter.h"
#include "game/waves/Wave.h"
#include "game/waves/WaveController.h"

void EnemyShoot::Awake() {
    _enemy = GetComponent<::Enemy>();
    if (_weapons.empty()) {
        engine::Log::Warning("EnemyShoot on \"{}\": no weapons, it never shoots", Name());
        return;
    }
    if (const ::Weapon* first = _weapons.front().Weapon.Get()) {
        if (engine::Transform* parent = first->GetTransform().Parent()) {
            // The hand comes from the first weapon's parent, whichever weapon is used. ShootLoop
            // ends once this object is inactive.
            _hand = &parent->GetGameObject();
        }
    }
    // All models are switched off first, so that only the one named by _usedWeaponIndex shows.
    for (const EnemyWeaponData& entry : _weapons) {
        if (::Weapon* weapon = entry.Weapon.Get()) {
            weapon->GetGameObject().SetActive(false);
        }
    }
    if (!HasUsedWeapon()) {
        engine::Log::Warning("EnemyShoot on \"{}\": _usedWeaponIndex {} names none of its {} weapons, it never shoots",
                             Name(), _usedWeaponIndex, _weapons.size());
        return;
    }
    if (::Weapon* weapon = _weapons[static_cast<size_t>(_usedWeaponIndex)].Weapon.Get()) {
        weapon->GetGameObject().SetActive(true);
    }
    ::Enemy* enemy = _enemy.Get();
    if (enemy == nullptr) {
        return;
    }
    enemy->OnTookFightPosition.Subscribe<&EnemyShoot::StartShoot>(this);
    // StopShoot has two overloads; the cast picks the one that takes the event's argument.
    enemy->OnDead.Subscribe<static_cast<void (EnemyShoot::*)(Aggressor&)>(&EnemyShoot::StopShoot)>(this);
    if (Player* hero = Player::Instance()) {
        hero->OnDead.Subscribe<&EnemyShoot::OnHeroDead>(this);
    }
    if (::EnemyAnimationCallback* callback = enemy->EnemyAnimationCallback()) {
        callback->OnShoot.Subscribe<&EnemyShoot::Shoot>(this);
    }
}

void EnemyShoot::StartShoot() {
    if (_shootStarted) {
        // Keeps a second call from starting another loop beside the first, which would double the
        // rate of fire.
        return;
    }
    _shootStarted = true;
    if (::Enemy* enemy = _enemy.Get()) {
        enemy->OnTookFightPosition.Unsubscribe<&EnemyShoot::StartShoot>(this);
    }
    _shootLoop = StartRoutine(ShootLoop());
}

void EnemyShoot::StopShoot() {
    _shootStarted = false;
    if (::Enemy* enemy = _enemy.Get()) {
        // An enemy killed before it took its position is still subscribed here; without this the
        // event could start the loop after its death.
        enemy->OnTookFightPosition.Unsubscribe<&EnemyShoot::StartShoot>(this);
    }
    if (_shootLoop.IsSet()) {
        StopRoutine(_shootLoop);
        _shootLoop = {};
    }
}

void EnemyShoot::StopShoot(Aggressor& aggressor) {
    (void)aggressor;
    StopShoot();
}

void EnemyShoot::PrepareShoot() {
    if (const ::Enemy* enemy = _enemy.Get()) {
        if (engine::Animator* animator = enemy->GetAnimator()) {
            animator->SetTrigger(ShootAnimHash);
        }
    }
}

engine::Routine EnemyShoot::ShootLoop() {
    for (;;) {
        const engine::GameObject* hand = _hand.Get();
        // Checked before each trigger, so a hand lost during the reload wait ends the loop without
        // another shot animation.
        if (hand == nullptr || !hand->ActiveInHierarchy()) {
            co_return;
        }
        // The trigger comes before the wait, so the first shot does not wait for a reload.
        PrepareShoot();
        co_await engine::WaitGameSeconds(reloadTime);
    }
}

Wave* EnemyShoot::CounterWave() const {
    if (WaveController* controller = WaveController::Existing()) {
        Wave* current = controller->GetCurrentWave();
        if (current != nullptr && current->State() == WaveState::Current) {
            return current;
        }
    }
    // After the wave's clear (a release event that came late) or at the end of the level no wave
    // is being fought: the controller names the next one, or none. The enemy's own wave keeps the
    // count then; without one the shot misses uncounted.
    const ::Enemy* enemy = _enemy.Get();
    return enemy != nullptr ? enemy->CurrentWave() : nullptr;
}

void EnemyShoot::Shoot() {
    const ::Enemy* enemy = _enemy.Get();
    // The animation can release after the enemy died, so this is asked at the shot itself. The
    // weapon check also guards the index: a negative one would become a huge size_t.
    if (enemy == nullptr || enemy->IsDead() || !HasUsedWeapon()) {
        return;
    }
    const EnemyWeaponData& weapon = _weapons[static_cast<size_t>(_usedWeaponIndex)];
    const engine::Transform* spawn = weapon.BulletSpawn.Get();
    PoolPresenter* pools = PoolPresenter::Instance();
    const glm::vec3 muzzle = spawn != nullptr ? spawn->Position() : GetTransform().Position();
    Bullet* bullet = weapon.BulletType == ::BulletType::Arrow ? pools->SpawnEnemyArrow(muzzle, engine::rotation::IDENTITY)
                                                              : pools->SpawnEnemyBullet(muzzle, engine::rotation::IDENTITY);
    Player* hero = Player::Existing();
    if (bullet == nullptr || hero == nullptr) {
        return;
    }
    Wave* wave = CounterWave();
    // With a MaxMissCount of 2, shots at counts 0 and 1 miss and raise it to 2; the third hits and
    // sets it back to 0. With 0 every counted shot hits.
    const bool hit = wave != nullptr && wave->MissCount() >= wave->MaxMissCount();
    const glm::vec3 target = ShotTarget(*hero, hit, GetEngine().Rng());
    if (hit) {
        wave->SetMissCount(0);
        hero->SpiderSence();
    } else if (wave != nullptr) {
        wave->SetMissCount(wave->MissCount() + 1);
    }
    // Written after the counter changed, so a hit is logged with 0; -1 means no wave counted the
    // shot.
    engine::Trace::Event("EnemyShoot", "Shot")
        .Field("name", enemy->Name())
        .Field("hit", hit)
        .Field("missCount", wave != nullptr ? wave->MissCount() : -1);
    bullet->StartFly(target, hit, 1.0f);
}
