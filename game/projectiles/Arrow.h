#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/projectiles/DamageContracts.h"

// The hero's common arrow: a physics projectile launched at the aim point that acts once, on the
// first thing it touches, and then ends. Scenery: gone at once. A damageable thing: the hit is
// counted, it takes `damage`, and the arrow is gone at once. An enemy's body part: the arrow
// lingers, untouchable, for the hero's TimeLookAtEnemyDie, then ends. An arrow that touches
// nothing ends when its flight time is up. The special arrows derive from it.
class Arrow : public engine::Component {
    QUIVER_COMPONENT(Arrow)

public:
    static void Reflect(auto& type) { type.Field("damage", &Arrow::damage); }

    // Raised once, when the arrow ends, with whether its hit was a headshot.
    engine::Event<bool> OnEndFly;

    // Launches the arrow from the bow on the arc that falls onto `targetPosition` (straight at it
    // for a body without gravity); its flight ends after distance / speed seconds of game time, or
    // once it has had the time to reach the target if that is longer.
    void StartFly(const glm::vec3& targetPosition, float distance, float speed);

    int Damage() const { return damage; }
    bool FlyEnded() const { return _flyEnded; }
    bool Headshot() const { return _headshot; }

protected:
    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    virtual void GiveDamage(IDamagable& damagable, bool enemy, bool headshot);
    virtual void GetCollision(const engine::Collision& other) { (void)other; }
    virtual void EffectBeforeDie() {}

    engine::Routine WaitEndFly(float time);
    // How long an arrow that hit an enemy lingers: the hero's TimeLookAtEnemyDie.
    static float LingerTime();
    void EndFly();

    int damage = 1;
    engine::Ref<engine::Rigidbody> _rb;
    engine::Ref<engine::Collider> _collider;
    bool _flyEnded = false;
    bool _giveDamage = false;
    engine::RoutineHandle _waitFly;
    bool _headshot = false;
};
