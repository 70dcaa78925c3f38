/*
 * Flies a pooled enemy shot from launch to its return to the pool. StartFly aims and pushes the
 * body, then starts a timer and, for a shot meant to hit, a routine that watches for the aim
 * point. Whether the hero is hurt is decided by reaching that point, not by a collision here.
 * Every ending goes through EndFly, whose flag lets only the first one count until the next
 * StartFly.
 */
#include "game/enemies/Bullet.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Rotation.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "game/effects/FxPresenter.h"
#include "game/player/Player.h"
#include "game/pools/PoolManager.h"

namespace {

// Distance from `point` to the segment from `a` to `b`.
float DistanceToSegment(const glm::vec3& point, const glm::vec3& a, const glm::vec3& b) {
    // Projects the point on the segment and clamps to its ends. From (0,0,0) to (10,0,0) with the
    // point at (4,1,0), t is 40 / 100 = 0.4, the nearest spot is (4,0,0) and the distance 1.
    const glm::vec3 along = b - a;
    const float lengthSquared = glm::dot(along, along);
    // A shot that has not moved gives a zero-length segment; t stays 0 then, which avoids dividing
    // by zero.
    const float t = lengthSquared > 0.0f ? glm::clamp(glm::dot(point - a, along) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return glm::distance(point, a + along * t);
}


}  // namespace

void Bullet::Awake() {
    _rb = GetComponent<engine::Rigidbody>();
}

void Bullet::StartFly(const glm::vec3& targetPosition, bool isHit, float scale) {
    // The object is reused, so the flags of its previous flight are reset before anything can end
    // this one.
    _flyEnded = false;
    _giveDamage = false;
    engine::Transform& transform = GetTransform();
    // Aim first: the flash and the launch impulse both take their direction from Forward().
    transform.LookAt(targetPosition);
    if (_bulletType == BulletType::Bullet) {
        if (FxPresenter* effects = FxPresenter::Existing()) {
            if (engine::Transform* flash = effects->SpawnGunShootFx(transform.Position(), engine::rotation::IDENTITY)) {
                flash->SetLocalScale(_fxScale * scale);
                // The flash is spawned unrotated, then turned to face back against the flight.
                flash->SetRotation(engine::rotation::LookRotation(-transform.Forward()));
            }
        }
    }
    if (engine::Rigidbody* body = _rb.Get()) {
        // An impulse adds to the velocity the body already has, so what is left of an earlier
        // flight is cleared first.
        body->SetVelocity(glm::vec3(0.0f));
        body->AddForce(transform.Forward() * _speed, engine::ForceMode::Impulse);
    }
    // A timer left from an earlier flight would otherwise end this one too soon.
    StopRoutine(_waitFlyEnd);
    StopRoutine(_homing);
    if (isHit) {
        // A hitting shot does not expire like a miss; the fallback only frees a shot that was
        // turned away from its aim point.
        _waitFlyEnd = StartRoutine(WaitFlyEnd(FALLBACK_LIFETIME, EndReason::Timeout));
        _homing = StartRoutine(HomingCheck(targetPosition));
    } else {
        _waitFlyEnd = StartRoutine(WaitFlyEnd(_existTime, EndReason::Lifetime));
    }
}

engine::Routine Bullet::WaitFlyEnd(float time, EndReason reason) {
    co_await engine::WaitGameSeconds(time);
    // Only the fallback timer warns; a miss running out its time is ordinary.
    if (reason == EndReason::Timeout) {
        engine::Log::Warning("Bullet \"{}\" never reached its aim point: back to its pool unspent after {} s", Name(),
                             time);
    }
    EndFly(reason);
}

// The target is taken by value because the routine outlives the call that started it. The first
// check covers a single point, so a shot launched within HIT_RADIUS of its target hits without
// travelling.
engine::Routine Bullet::HomingCheck(glm::vec3 targetPosition) {
    glm::vec3 last = GetTransform().Position();
    for (;;) {
        const glm::vec3 now = GetTransform().Position();
        // The whole way since the last check: a fast shot may pass the point between two frames.
        if (DistanceToSegment(targetPosition, last, now) <= HIT_RADIUS) {
            break;
        }
        last = now;
        co_await engine::WaitNextFrame();
    }
    _giveDamage = true;
    // Without a hero in the scene no damage is dealt, yet the shot still ends as a hit.
    if (Player* hero = Player::Existing()) {
        hero->Hit(_damage);
    }
    EndFly(EndReason::Hit);
}

void Bullet::EndFly() {
    // A caller that gives no reason is traced as an expired lifetime.
    EndFly(EndReason::Lifetime);
}

const char* Bullet::ReasonName(EndReason reason) {
    switch (reason) {
        case EndReason::Lifetime: return "lifetime";
        case EndReason::Hit: return "hit";
        case EndReason::Timeout: return "timeout";
    }
    return "";
}

void Bullet::EndFly(EndReason reason) {
    // Guards against giving the same object back to its pool twice.
    if (_flyEnded) {
        return;
    }
    _flyEnded = true;
    engine::Trace::Event("Bullet", "EndFly").Field("name", Name()).Field("reason", ReasonName(reason));
    // Stops both routines, whichever of them led here, so neither acts on the object once it is
    // pooled.
    StopRoutine(_waitFlyEnd);
    StopRoutine(_homing);
    // Has to name the pool the shot was spawned from; any type other than Arrow goes to the bullet
    // pool.
    const PoolType pool = _bulletType == BulletType::Arrow ? PoolType::EnemyArrow : PoolType::EnemyBullet;
    // Existing does not create a manager just to take a shot back; without one the object stays
    // where it is.
    if (PoolManager* pools = PoolManager::Existing()) {
        pools->Despawn(static_cast<int>(pool), GetGameObject());
    }
}
