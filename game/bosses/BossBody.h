#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemyBody.h"

class EnemyShoot;

// The body of the big armoured enemy. It loses no limbs: every hit anywhere (a body part, an
// armour piece, fire, ice) costs one point of `_health`, with half a second of immunity after
// each, and the enemy bursts when the points run out. At set hit numbers its shield and then its
// helmet are blown off; until the shield goes it fires with its "ShootOther" clip. Ice freezes
// it for the arrow's time and costs a point too; it thaws by itself.
class BossBody : public EnemyBody {
    QUIVER_COMPONENT(BossBody)

public:
    static void Reflect(auto& type) {
        EnemyBody::Reflect(type);
        type.Field("_health", &BossBody::_health)
            .Field("_hitNumberToLoseShield", &BossBody::_hitNumberToLoseShield)
            .Field("_hitNumberToLoseHelmet", &BossBody::_hitNumberToLoseHelmet)
            .Field("_shield", &BossBody::_shield)
            .Field("_helmet", &BossBody::_helmet)
            .Field("_force", &BossBody::_force)
            .Field("_radius", &BossBody::_radius);
    }

    static constexpr float IMMUNITY_TIME = 0.5f;

    void LosePart(EnemyPartType enemyPartType) override;
    void Freeze(float time) override;
    void Burn(float time) override;

    // One point of boss health, unless immune.
    void GetDamage();

    int Health() const { return _health; }
    int HitCount() const { return hitCount; }
    bool Invulnerable() const { return _invulnerability; }
    engine::Rigidbody* Shield() const { return _shield.Get(); }
    engine::Rigidbody* Helmet() const { return _helmet.Get(); }

protected:
    void Awake() override;
    void DoAtHit() override;
    void DoAfterHit() override;

private:
    void LoseShield();
    void LoseHelmet();
    void ThrowOff(engine::Rigidbody& piece);
    engine::Routine ReturnVulnerability();
    engine::Routine FreezeOff(float time);
    void SetBodyMaterial(const std::shared_ptr<engine::Material>& material);

    int _health = 5;
    int _hitNumberToLoseShield = 1;
    int _hitNumberToLoseHelmet = 2;
    engine::Ref<engine::Rigidbody> _shield;
    engine::Ref<engine::Rigidbody> _helmet;
    int hitCount = 0;
    bool _invulnerability = false;
    float _force = 300.0f;
    float _radius = 3.0f;
    engine::Ref<EnemyShoot> _gun;
};
