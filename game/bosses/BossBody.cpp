/*
 * Funnels body-part, fire and ice hits into GetDamage(), which refuses them during the immunity or
 * after the enemy's death, counts the others and picks the reaction. Freeze() first stops the
 * animator and swaps the material, so ice shows even when the point of health is refused. The
 * gun's shoot clip follows the shield: Awake() sets one hash, LoseShield() the other.
 */
#include "game/bosses/BossBody.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyShoot.h"

void BossBody::Awake() {
    EnemyBody::Awake();
    _gun = GetComponent<EnemyShoot>();
    if (EnemyShoot* gun = _gun.Get()) {
        gun->ShootAnimHashSet(gun->ShootAnimHash2);
    }
}

void BossBody::LosePart(EnemyPartType enemyPartType) {
    (void)enemyPartType;
    GetDamage();
}

void BossBody::Burn(float time) {
    (void)time;
    GetDamage();
}

void BossBody::Freeze(float time) {
    _freeze = true;
    SetBodyMaterial(_freezeMaterial);
    ::Enemy* enemy = Enemy();
    if (enemy != nullptr) {
        if (engine::Animator* animator = enemy->GetAnimator()) {
            animator->SetEnabled(false);
        }
    }
    GetDamage();
    // The hit above can be the last one and leave the object inactive, so the thaw is started only
    // if it is still active.
    if (GetGameObject().ActiveInHierarchy()) {
        _freezeCor = StartRoutine(FreezeOff(time));
    }
}

engine::Routine BossBody::FreezeOff(float time) {
    co_await engine::WaitGameSeconds(time);
    _freeze = false;
    if (::Enemy* enemy = Enemy()) {
        if (engine::Animator* animator = enemy->GetAnimator()) {
            animator->SetEnabled(true);
        }
    }
    WearOwnMaterials();
}

void BossBody::SetBodyMaterial(const std::shared_ptr<engine::Material>& material) {
    _material = material;
    for (const auto& entry : _renderers) {
        if (engine::Renderer* renderer = entry.Get()) {
            renderer->SetSharedMaterial(material);
        }
    }
}

void BossBody::GetDamage() {
    ::Enemy* enemy = Enemy();
    const std::string& name = enemy != nullptr ? enemy->Name() : Name();
    if (_invulnerability || (enemy != nullptr && enemy->IsDead())) {
        engine::Trace::Event("Boss", "Hit").Field("name", name).Field("accepted", false).Field("hits", hitCount);
        return;
    }
    _particleScale = GetTransform().LocalScale().x;
    _invulnerability = true;
    ++hitCount;
    // With the default fields, hit 1 leaves 4 points and drops the shield, hit 2 leaves 3 and
    // drops the helmet, and hit 5 leaves 0 and kills.
    --_health;
    engine::Trace::Event("Boss", "Hit").Field("name", name).Field("accepted", true).Field("hits", hitCount);
    if (_health <= 0) {
        if (enemy != nullptr) {
            enemy->Dead();
        }
        DeadDemonstration();
    } else {
        ShowHit();
        // hitCount passes each number once, so each piece is thrown off once. The killing hit
        // takes the other branch and throws off nothing.
        if (hitCount == _hitNumberToLoseShield) {
            LoseShield();
        }
        if (hitCount == _hitNumberToLoseHelmet) {
            LoseHelmet();
        }
    }
    if (GetGameObject().ActiveInHierarchy()) {
        StartRoutine(ReturnVulnerability());
    }
}

engine::Routine BossBody::ReturnVulnerability() {
    co_await engine::WaitGameSeconds(IMMUNITY_TIME);
    _invulnerability = false;
}

void BossBody::LoseShield() {
    engine::Rigidbody* shield = _shield.Get();
    // Without a shield the gun keeps the clip hash set in Awake().
    if (shield == nullptr) {
        return;
    }
    ThrowOff(*shield);
    if (EnemyShoot* gun = _gun.Get()) {
        gun->ShootAnimHashSet(gun->ShootAnimHash1);
    }
}

void BossBody::LoseHelmet() {
    if (engine::Rigidbody* helmet = _helmet.Get()) {
        ThrowOff(*helmet);
    }
}

void BossBody::ThrowOff(engine::Rigidbody& piece) {
    engine::Trace::Event("Boss", "ThrowOff").Field("name", piece.Name());
    // The piece leaves the hierarchy first so that it stops following the body, and it must stop
    // being kinematic before the impulse, because a kinematic body does not react to forces.
    piece.GetTransform().SetParent(nullptr, true);
    piece.SetUseGravity(true);
    piece.SetIsKinematic(false);
    piece.AddExplosionForce(_force, GetTransform().Position(), _radius, 0.0f, engine::ForceMode::Impulse);
}

void BossBody::DoAtHit() {
    if (EnemyShoot* gun = _gun.Get()) {
        gun->StopShoot();
    }
}

void BossBody::DoAfterHit() {
    if (EnemyShoot* gun = _gun.Get()) {
        gun->StartShoot();
    }
}
