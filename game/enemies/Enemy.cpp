/*
 * Takes an enemy from waiting or patrolling to its fighting position and on to its death.
 * StartAggro ends the patrol and starts RunToFightPosition; arrival leads to StartAttackInFight,
 * which switches the agent off and starts LookAtPlayer, and that raises OnTookFightPosition.
 * Without an agent the run is skipped. Armour events enter here as well: they restart the turn,
 * freeze the body or kill through EnemyBody. The routines fetch their references again on each
 * pass and end when one is gone.
 */
#include "game/enemies/Enemy.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Rotation.h"
#include "engine/core/Trace.h"
#include "game/SceneChecks.h"
#include "game/player/Player.h"

namespace {

// The rotation with the same heading as `rotation`, upright.
glm::quat YawOnly(const glm::quat& rotation) {
    glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    // Dropping the vertical part before building the rotation removes pitch and roll and leaves
    // only the heading.
    forward.y = 0.0f;
    return engine::rotation::LookRotation(forward);
}

}  // namespace

void Enemy::Awake() {
    engine::PoolVector<Armor*> pieces;
    GetGameObject().GetComponentsInChildren(pieces);
    _armorSet.assign(pieces.begin(), pieces.end());
    // An enemy without a set position fights where it stands. The position is copied just below,
    // so moving the transform later does not change the goal.
    if (_fightPositionTransform.Get() == nullptr) {
        _fightPositionTransform = &GetTransform();
    }
    _fightPosition = _fightPositionTransform->Position();
    _enemyBodyComp = GetComponent<::EnemyBody>();
    for (Armor* piece : pieces) {
        piece->OnGetDamage.Subscribe<&Enemy::LoseArmorPart>(this);
        piece->OnGetCriticalDamage.Subscribe<&Enemy::GetCriticalDamageToArmor>(this);
        piece->OnFreeze.Subscribe<&Enemy::OnArmorFreeze>(this);
    }
    if (::EnemyAnimationCallback* callback = _enemyAnimationCallback.Get()) {
        callback->OnEndReacting.Subscribe<&Enemy::OnEndReacting>(this);
    }
}

void Enemy::Start() {
    if (!_patrol) {
        return;
    }
    // The patrol is looked up on the agent's object, which need not be this one. With no agent
    // there is none to find, and the error below covers both cases.
    const engine::NavMeshAgent* agent = _agent.Get();
    patrolBehaviour = agent != nullptr ? agent->GetComponent<EnemyPatrolBehaviour>() : nullptr;
    if (patrolBehaviour.Get() == nullptr) {
        engine::Log::Error("Enemy on \"{}\": _patrol is set but its agent's object has no EnemyPatrolBehaviour; it stands",
                           PathInScene(GetGameObject()));
        return;
    }
    patrolBehaviour->StartPatrol();
}

void Enemy::EndPatrol() {
    if (EnemyPatrolBehaviour* patrol = _patrol ? patrolBehaviour.Get() : nullptr) {
        patrol->EndPatrol();
    }
}

void Enemy::OnArmorFreeze(float time) {
    if (::EnemyBody* body = _enemyBodyComp.Get()) {
        body->Freeze(time);
    }
}

void Enemy::StartAggro() {
    if (_isDead) {
        return;
    }
    if (!_specialConditionsToAggro) {
        engine::Trace::Event("Enemy", "StartAggro").Field("name", Name());
        OnStartAggro.Raise();
        // Subscribers run during the raise and may kill the enemy or set
        // `_specialConditionsToAggro`, so both are tested again before it starts to move.
        if (_isDead) {
            return;
        }
    }
    if (_specialConditionsToAggro) {
        return;
    }
    EndPatrol();
    engine::NavMeshAgent* agent = _agent.Get();
    if (agent == nullptr) {
        StartAttackInFight();
        return;
    }
    agent->SetEnabled(true);
    if (agent->Enabled()) {
        agent->SetDestination(_fightPosition);
    }
    _runToFightPosition = StartRoutine(RunToFightPosition());
}

engine::Routine Enemy::RunToFightPosition() {
    if (_isDead || _isAttacked) {
        co_return;
    }
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetInteger(MovementAnimHash, 2);
    }
    for (;;) {
        engine::NavMeshAgent* agent = _agent.Get();
        engine::Transform* body = _enemyBody.Get();
        if (agent == nullptr || body == nullptr) {
            co_return;
        }
        // The remaining distance counts only on the mesh with a finished path. Otherwise a value
        // read too early could pass for arrival.
        const bool settled = agent->IsOnNavMesh() && !agent->PathPending();
        const glm::vec3 toTarget = agent->SteeringTarget() - body->Position();
        if (settled && agent->RemainingDistance() > SMOOTH_TURN_DISTANCE) {
            // At 0.02 s a frame, t is 0.1; from 0.2 s on it is held at 1. `toTarget` keeps its
            // length, so a far target turns the body faster: facing +z with the target 10 units
            // along +x, the new forward is (1.0, 0, 0.9), a turn of about 48 degrees.
            const float t = std::clamp(GetTime().DeltaTime() * TURN_RATE, 0.0f, 1.0f);
            const glm::vec3 forward = body->Forward() + (toTarget - body->Forward()) * t;
            body->SetRotation(engine::rotation::LookRotation(forward));
        } else if (glm::length(toTarget) > 1e-6f) {
            // Near the goal, or while the path is not settled, the body turns at once. The length
            // test avoids a rotation built from a zero direction.
            body->SetRotation(engine::rotation::LookRotation(toTarget));
        }
        if (settled && agent->RemainingDistance() < ARRIVAL_DISTANCE) {
            if (engine::Animator* animator = _animator.Get()) {
                animator->SetInteger(MovementAnimHash, 0);
            }
            StartAttackInFight();
            co_return;
        }
        co_await engine::WaitNextFrame();
    }
}

void Enemy::StartAttackInFight() {
    if (_isDead) {
        return;
    }
    if (engine::NavMeshAgent* agent = _agent.Get()) {
        // The agent goes off before the turn starts, so that it does not go on moving the enemy
        // away.
        agent->SetEnabled(false);
    }
    StopRunToFightPosition();
    StartRoutine(LookAtPlayer(false));
}

engine::Routine Enemy::LookAtPlayer(bool needOffset) {
    (void)needOffset;
    if (_isDead) {
        co_return;
    }
    const Player* hero = Player::Existing();
    const engine::Transform* start = _enemyBody.Get();
    if (hero == nullptr || start == nullptr) {
        co_return;
    }
    // The heading is taken once, before the loop, so a hero who moves during the turn is not
    // followed.
    const glm::quat target = engine::rotation::LookRotation(hero->GetTransform().Position() - start->Position());
    for (;;) {
        engine::Transform* body = _enemyBody.Get();
        if (body == nullptr) {
            co_return;
        }
        const glm::quat yaw = YawOnly(target);
        if (engine::rotation::Angle(yaw, body->Rotation()) <= FACING_TOLERANCE_DEGREES) {
            break;
        }
        // The blend is towards the full direction, which tilts when the hero stands higher or
        // lower. YawOnly keeps the body upright, and comparing headings alone lets the loop end
        // despite such a height difference.
        body->SetRotation(YawOnly(engine::rotation::Lerp(body->Rotation(), target, GetTime().DeltaTime() * TURN_RATE)));
        co_await engine::WaitNextFrame();
    }
    engine::Trace::Event("Enemy", "OnTookFightPosition").Field("name", Name());
    OnTookFightPosition.Raise();
}

void Enemy::GetDamage() {
    // The spot where the enemy was hit becomes its fighting position, and while `_isAttacked` is
    // set a newly started RunToFightPosition ends at once.
    _fightPosition = GetTransform().Position();
    _isAttacked = true;
    OnGetDamage.Raise();
}

void Enemy::LoseArmorPart() {
    GetDamage();
    StartAttackInFight();
}

void Enemy::GetCriticalDamageToArmor(Armor& armor) {
    // Unsubscribing first means that this piece reports a critical hit here once only.
    armor.OnGetCriticalDamage.Unsubscribe<&Enemy::GetCriticalDamageToArmor>(this);
    if (::EnemyBody* body = _enemyBodyComp.Get()) {
        body->ForceDead();
    }
}

void Enemy::Dead() {
    // Dead can be called again on a dead enemy, for example through ForceDead, so the event is
    // traced only while `_isDead` is still unset.
    if (!_isDead) {
        engine::Trace::Event("Enemy", "OnDead").Field("name", Name());
    }
    Aggressor::Dead();
    // A patrol left running would walk the fallen body on at its next point.
    EndPatrol();
    if (engine::NavMeshAgent* agent = _agent.Get()) {
        agent->SetEnabled(false);
    }
}

void Enemy::DeadFinish() {
    // The pieces are told to fall before the object goes inactive, because children of an inactive
    // object are inactive with it.
    for (const auto& piece : _armorSet) {
        if (Armor* armor = piece.Get()) {
            armor->Fall();
        }
    }
    GetGameObject().SetActive(false);
}

void Enemy::StopRunToFightPosition() {
    if (_runToFightPosition.IsSet()) {
        StopRoutine(_runToFightPosition);
        _runToFightPosition = {};
    }
}
