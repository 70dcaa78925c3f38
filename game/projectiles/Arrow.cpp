#include "game/projectiles/Arrow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Rotation.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "game/effects/FxPresenter.h"
#include "game/enemies/EnemyPart.h"
#include "game/player/Player.h"
#include "game/services/MyVibration.h"

void Arrow::Awake() {
    _rb = GetComponent<engine::Rigidbody>();
    _collider = GetComponent<engine::Collider>();
    if (engine::Collider* collider = _collider.Get()) {
        collider->SetEnabled(false);  // it rides on the bow without touching anything
    }
}

void Arrow::StartFly(const glm::vec3& targetPosition, float distance, float speed) {
    engine::Transform& transform = GetGameObject().GetTransform();
    transform.SetParent(nullptr, true);
    if (engine::Collider* collider = _collider.Get()) {
        collider->SetEnabled(true);
    }
    transform.LookAt(targetPosition);
    if (engine::Rigidbody* body = _rb.Get()) {
        body->AddForce(transform.Forward() * speed, engine::ForceMode::Impulse);
    }
    _waitFly = StartRoutine(WaitEndFly(speed > 0.0f ? distance / speed : 0.0f));
}

engine::Routine Arrow::WaitEndFly(float time) {
    co_await engine::WaitGameSeconds(time);
    EndFly();
}

void Arrow::OnCollisionEnter(const engine::Collision& collision) {
    if (_giveDamage) {
        return;
    }
    _giveDamage = true;
    if (engine::Collider* collider = _collider.Get()) {
        collider->SetEnabled(false);
    }
    engine::Transform& transform = GetGameObject().GetTransform();
    if (transform.ChildCount() > 0) {
        transform.GetChild(0).GetGameObject().SetActive(false);
    }

    engine::GameObject* hit = collision.gameObject;
    IDamagable* damagable = hit != nullptr ? hit->GetComponent<IDamagable>() : nullptr;
    EnemyPart* part = damagable != nullptr ? hit->GetComponent<EnemyPart>() : nullptr;
    engine::Trace::Event("Arrow", "Contact")
        .Field("object", hit != nullptr ? std::string_view(hit->Name()) : std::string_view())
        .Field("damageable", damagable != nullptr)
        .Field("enemyPart", part != nullptr)
        .Field("head", part != nullptr && part->PartType() == EnemyPartType::Head);

    if (damagable == nullptr) {
        MyVibration::Haptic(MyHapticTypes::LightImpact);
        EffectBeforeDie();
        GetCollision(collision);
        EndFly();
        return;
    }
    if (Player* hero = Player::Existing()) {
        hero->SetHitCount(hero->HitCount() + 1);
    }
    FxPresenter* effects = FxPresenter::Existing();
    const glm::vec3 position = transform.Position();
    if (part == nullptr) {
        if (effects != nullptr) {
            effects->SpawnEnemyHitFx(position, engine::rotation::IDENTITY);
        }
        GiveDamage(*damagable, false, false);
        MyVibration::Haptic(MyHapticTypes::Selection);
        EffectBeforeDie();
        GetCollision(collision);
        EndFly();
        return;
    }
    StopRoutine(_waitFly);
    if (part->PartType() == EnemyPartType::Head) {
        _headshot = true;
        if (effects != nullptr) {
            effects->SpawnEnemyHeadshotFx(position, engine::rotation::IDENTITY);
        }
    } else if (effects != nullptr) {
        effects->SpawnEnemyHitFx(position, engine::rotation::IDENTITY);
    }
    _waitFly = StartRoutine(WaitEndFly(LingerTime()));
    GiveDamage(*damagable, true, _headshot);
    MyVibration::Haptic(MyHapticTypes::Selection);
    EffectBeforeDie();
    GetCollision(collision);
}

float Arrow::LingerTime() {
    const Player* hero = Player::Existing();
    return hero != nullptr ? hero->TimeLookAtEnemyDie() : 0.75f;
}

void Arrow::GiveDamage(IDamagable& damagable, bool enemy, bool headshot) {
    (void)enemy;
    (void)headshot;
    damagable.GetDamage(damage, true);
}

void Arrow::EndFly() {
    if (_flyEnded) {
        return;
    }
    _flyEnded = true;
    engine::Trace::Event("Arrow", "OnEndFly").Field("headshot", _headshot);
    OnEndFly.Raise(_headshot);
    engine::Destroy(&GetGameObject());
}
