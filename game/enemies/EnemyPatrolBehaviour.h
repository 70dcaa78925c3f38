#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/enemies/PatrolPath.h"

// Walks an enemy along its patrol path until its wave orders the attack: to a point, standing
// there for the point's stay time (turning toward the hero if the point says so), on to the next.
// Sits on the object of the enemy's navigation agent. The agent moves the enemy, walk and run
// alike; the walk clip's root motion is not applied, so the two never add up (see
// docs/game.md). What turns is the enemy's visible body (Enemy._enemyBody) when the object is an
// Enemy, else the object itself; the animation state machine is the Enemy's, else the one on this
// object.
class EnemyPatrolBehaviour : public engine::Component {
    QUIVER_COMPONENT(EnemyPatrolBehaviour)

public:
    static void Reflect(auto& type) { type.Field("_patrolPath", &EnemyPatrolBehaviour::_patrolPath); }

    static constexpr float ARRIVAL_DISTANCE = 0.5f;
    static constexpr float SMOOTH_TURN_DISTANCE = 3.0f;
    static constexpr float WALK_TURN_RATE = 5.0f;
    static constexpr float LOOK_TURN_RATE = 3.0f;
    static constexpr int MovementAnimHash = engine::Animator::StringToHash("Movement");

    // Walks to the path's first point. Without a path, or a path without points, it logs why and
    // the enemy stands.
    void StartPatrol();
    // Stops the walk and a standing turn; leaves the agent and the animation to the enemy's run.
    void EndPatrol();
    // On from the point stood at: the agent on, walking to the next point.
    void GotoNextPoint();

    PatrolPath* GetPatrolPath() const { return _patrolPath.Get(); }
    bool IsPatrolling() const { return IsRoutineRunning(_patrol); }
    bool IsLooking() const { return IsRoutineRunning(_look); }

protected:
    void Awake() override;

private:
    engine::Routine Patrol();
    engine::Routine LookAtPlayer();
    void TurnAlongPath(const engine::NavMeshAgent& agent, engine::Transform& body) const;
    void SetMovement(int movement) const;
    void StopLook();

    engine::Ref<PatrolPath> _patrolPath;
    engine::Ref<engine::NavMeshAgent> _agent;
    engine::RoutineHandle _patrol;
    engine::Ref<engine::Animator> _animator;
    engine::RoutineHandle _look;
    engine::Ref<engine::Transform> _body;
};
