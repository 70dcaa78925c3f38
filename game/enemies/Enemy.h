#pragma once

#include <glm/vec3.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/aggressors/Aggressor.h"
#include "game/enemies/Armor.h"
#include "game/enemies/EnemyAnimationCallback.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/EnemyPatrolBehaviour.h"
#include "game/projectiles/DamageContracts.h"

// The soldier of a wave. It waits until its wave starts the fight, runs over the navigation mesh
// to its fighting position, turns to face the hero and from then on shoots (EnemyShoot) until it
// dies. A hurt enemy stops where it is; an arrow in its armour makes it turn and shoot at once.
// Its damage rules are its EnemyBody, on the same object. With `_patrol` set it walks the path of
// the EnemyPatrolBehaviour on its agent's object until the fight starts (or it dies).
class Enemy : public Aggressor, public IDeadable {
    QUIVER_COMPONENT(Enemy)

public:
    static void Reflect(auto& type) {
        Aggressor::Reflect(type);
        type.Field("_enemyBody", &Enemy::_enemyBody)
            .Field("_agent", &Enemy::_agent)
            .Field("_enemyAnimationCallback", &Enemy::_enemyAnimationCallback)
            .Field("_animator", &Enemy::_animator)
            .Field("_fightPositionTransform", &Enemy::_fightPositionTransform)
            .Field("_patrol", &Enemy::_patrol);
    }

    static constexpr float ARRIVAL_DISTANCE = 0.5f;
    static constexpr float SMOOTH_TURN_DISTANCE = 3.0f;
    static constexpr float FACING_TOLERANCE_DEGREES = 5.0f;
    static constexpr float TURN_RATE = 5.0f;

    // Raised each time the enemy has finished turning to face the hero.
    engine::Event<> OnTookFightPosition;

    void StartAggro() override;
    void Dead() override;
    void DeadFinish() override;
    void GetDamage() override;
    virtual void LoseArmorPart();

    // Stops moving and turns to the hero; ends with OnTookFightPosition.
    void StartAttackInFight();
    void StopRunToFightPosition();
    void GetCriticalDamageToArmor(Armor& armor);
    // The turning routine; `needOffset` has no effect.
    engine::Routine LookAtPlayer(bool needOffset);

    engine::Transform* EnemyBody() const { return _enemyBody.Get(); }
    engine::NavMeshAgent* Agent() const { return _agent.Get(); }
    ::EnemyAnimationCallback* EnemyAnimationCallback() const { return _enemyAnimationCallback.Get(); }
    engine::Animator* GetAnimator() const { return _animator.Get(); }
    engine::Transform* FightPositionTransform() const { return _fightPositionTransform.Get(); }
    bool Patrol() const { return _patrol; }
    ::EnemyBody* EnemyBodyComp() const { return _enemyBodyComp.Get(); }
    EnemyPatrolBehaviour* PatrolBehaviour() const { return patrolBehaviour.Get(); }
    const engine::PoolVector<engine::Ref<Armor>>& ArmorSet() const { return _armorSet; }
    const glm::vec3& FightPosition() const { return _fightPosition; }

    const int ThreatAnimHash = engine::Animator::StringToHash("Threat");
    static constexpr int MovementAnimHash = engine::Animator::StringToHash("Movement");

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine RunToFightPosition();
    void EndPatrol();
    void OnArmorFreeze(float time);
    void OnEndReacting() {}

    engine::Ref<engine::Transform> _enemyBody;
    engine::Ref<engine::NavMeshAgent> _agent;
    engine::Ref<::EnemyAnimationCallback> _enemyAnimationCallback;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Transform> _fightPositionTransform;
    bool _patrol = false;
    engine::PoolVector<engine::Ref<Armor>> _armorSet;
    glm::vec3 _fightPosition{0.0f};
    engine::Ref<EnemyPatrolBehaviour> patrolBehaviour;
    engine::Ref<::EnemyBody> _enemyBodyComp;
    engine::RoutineHandle _runToFightPosition;
};
