#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/BulletType.h"

// The enemy side's one projectile, from the enemy-bullet and enemy-arrow pools. The shooter has
// decided before launch whether it hits: a missing shot flies past and goes back to its pool after
// `_existTime`; a hitting one hurts the hero once its path since the last frame passes within
// HIT_RADIUS of the point it was aimed at, and, should it never get there (deflected by a
// collider), goes back harmlessly after FALLBACK_LIFETIME.
class Bullet : public engine::Component {
    QUIVER_COMPONENT(Bullet)

public:
    static void Reflect(auto& type) {
        type.Field("_bulletType", &Bullet::_bulletType)
            .Field("_speed", &Bullet::_speed)
            .Field("_damage", &Bullet::_damage)
            .Field("_existTime", &Bullet::_existTime)
            .Field("_fxScale", &Bullet::_fxScale);
    }

    static constexpr float HIT_RADIUS = 0.5f;
    // Game seconds; far beyond any flight the levels hold.
    static constexpr float FALLBACK_LIFETIME = 10.0f;

    // Launches toward `targetPosition`; `isHit` says whether it hurts the hero; `scale` multiplies
    // the muzzle flash.
    void StartFly(const glm::vec3& targetPosition, bool isHit, float scale);
    // Gives the projectile back to its pool, once.
    void EndFly();

    BulletType GetBulletType() const { return _bulletType; }
    bool FlyEnded() const { return _flyEnded; }
    int Damage() const { return _damage; }

protected:
    void Awake() override;

private:
    enum class EndReason { Lifetime, Hit, Timeout };

    static const char* ReasonName(EndReason reason);
    engine::Routine WaitFlyEnd(float time, EndReason reason);
    engine::Routine HomingCheck(glm::vec3 targetPosition);
    void EndFly(EndReason reason);

    BulletType _bulletType = BulletType::Bullet;
    float _speed = 0.0f;
    int _damage = 1;
    float _existTime = 1.3f;
    glm::vec3 _fxScale{1.0f};
    engine::Ref<engine::Rigidbody> _rb;
    bool _flyEnded = false;
    bool _giveDamage = false;
    engine::RoutineHandle _waitFlyEnd;
    engine::RoutineHandle _homing;
};
