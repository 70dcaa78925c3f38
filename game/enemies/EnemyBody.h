#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemyBodyBase.h"
#include "game/enemies/EnemyPartType.h"

class Enemy;
class EnemyShoot;

// The damage rules of a plain enemy. A hit always costs the part it lands on: the torso bursts
// the whole enemy at once, the head or a leg kills it and drops it as a ragdoll (the rest bursts
// once the fall has ended), a hand drops the weapon it held and the enemy fights on. A frozen
// enemy stays frozen until any further hit shatters it; a burning one runs in flames to
// `runToInFire` until its time is up. The base of the boss body.
class EnemyBody : public EnemyBodyBase {
    QUIVER_COMPONENT(EnemyBody)

public:
    static void Reflect(auto& type) {
        EnemyBodyBase::Reflect(type);
        type.Field("checkerFall", &EnemyBody::checkerFall)
            .Field("_fire", &EnemyBody::_fire)
            .Field("runToInFire", &EnemyBody::runToInFire)
            .Field("_fireRunSpeed", &EnemyBody::_fireRunSpeed);
    }

    // Raised when the ragdoll's fall has ended, just before the final burst.
    engine::Event<> OnFallEnd;

    void LoseWeaponInHand(const BodyPart& hand) override;
    void DeadDemonstration() override;
    virtual void LosePart(EnemyPartType enemyPartType);
    virtual void Freeze(float time);
    virtual void Burn(float time);

    // Kills and bursts the enemy at once; also an enemy that is already dead.
    void ForceDead();
    void ActivateRagdollDie();
    // Puts the flames out and ends the burning run; the burn timer goes on.
    void OffBurn();

    ::Enemy* Enemy() const { return _enemy.Get(); }
    bool FreezeActive() const { return _freeze; }
    engine::Rigidbody* CheckerFall() const { return checkerFall.Get(); }
    engine::Transform* RunToInFire() const { return runToInFire.Get(); }
    bool IsDying() const { return _dying.IsSet(); }

protected:
    void Awake() override;
    void Update() override;

private:
    void LoseHead();
    void LoseLeftHand();
    void LoseRightHand();
    void LoseLeftLeg();
    void LoseRightLeg();
    void LoseHand(const BodyPart& hand);
    void LoseFatalPart(const BodyPart& part);
    void KillAndBurst();

    engine::Routine Dying();
    engine::Routine Freezing();
    engine::Routine BurningRun(float time);
    engine::Routine BurnTimer(float time);

    engine::Ref<EnemyShoot> _enemyShoot;
    engine::Ref<engine::Rigidbody> checkerFall;
    engine::Ref<::Enemy> _enemy;
    engine::RoutineHandle _dying;
    engine::RoutineHandle _burnCor;
    engine::RoutineHandle _burning;
    engine::Ref<engine::GameObject> _fire;
    engine::Ref<engine::Transform> runToInFire;
    float _fireRunSpeed = 3.0f;
};
