/*
 * Runs the patrol as a routine that looks at the agent once a frame: it turns the body, tests for
 * arrival, waits out the stay and asks the path for the next point. StartPatrol sets the first
 * destination and starts that routine; EndPatrol stops it together with the look routine a stay
 * may have started. While LookAtPlayer turns the body, Patrol is waiting out the stay. Which point
 * is current is remembered by the PatrolPath, not here.
 */
#include "game/enemies/EnemyPatrolBehaviour.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Rotation.h"
#include "engine/core/Trace.h"
#include "game/SceneChecks.h"
#include "game/enemies/Enemy.h"
#include "game/player/Player.h"

namespace {

// `direction` without its vertical part, or zero when it has no horizontal one.
glm::vec3 Level(glm::vec3 direction) {
    direction.y = 0.0f;
    // The length is tested first because normalizing a zero vector divides by zero. Callers may
    // compare the result with an exact zero, as it is returned literally.
    return glm::length(direction) > 1e-6f ? glm::normalize(direction) : glm::vec3(0.0f);
}

}  // namespace

void EnemyPatrolBehaviour::Awake() {
    _agent = GetComponent<engine::NavMeshAgent>();
    const Enemy* enemy = GetComponent<Enemy>();
    _animator = enemy != nullptr && enemy->GetAnimator() != nullptr ? enemy->GetAnimator()
                                                                   : GetComponent<engine::Animator>();
    _body = enemy != nullptr && enemy->EnemyBody() != nullptr ? enemy->EnemyBody() : &GetTransform();
}

void EnemyPatrolBehaviour::StartPatrol() {
    PatrolPath* path = _patrolPath.Get();
    engine::NavMeshAgent* agent = _agent.Get();
    const engine::Transform* first = path != nullptr ? path->FirstPatrolPoint() : nullptr;
    if (agent == nullptr || first == nullptr) {
        engine::Log::Error("EnemyPatrolBehaviour on \"{}\": cannot patrol: {}; it stands", PathInScene(GetGameObject()),
                           agent == nullptr ? "no NavMeshAgent" : path == nullptr ? "no _patrolPath" : "its path has no Point");
        return;
    }
    agent->SetAutoBraking(false);
    SetMovement(1);
    agent->SetDestination(first->Position());
    _patrol = StartRoutine(Patrol());
}

void EnemyPatrolBehaviour::EndPatrol() {
    if (_patrol.IsSet()) {
        StopRoutine(_patrol);
        _patrol = {};
        engine::Trace::Event("EnemyPatrolBehaviour", "EndPatrol").Field("name", GetGameObject().Name());
    }
    // A stay cut short leaves its turn behind, and nothing else would ever stop it.
    StopLook();
}

void EnemyPatrolBehaviour::GotoNextPoint() {
    engine::NavMeshAgent* agent = _agent.Get();
    PatrolPath* path = _patrolPath.Get();
    if (agent == nullptr || path == nullptr) {
        return;
    }
    // A stay switches the agent off, so it has to be on again before it is given a destination.
    agent->SetEnabled(true);
    if (const engine::Transform* next = path->GetNextPatrolPoint()) {
        agent->SetDestination(next->Position());
    }
    SetMovement(1);
}

// The agent, the path and the body are read again after every wait (a blast may take any of
// them), and no pointer to them lives across one.
engine::Routine EnemyPatrolBehaviour::Patrol() {
    for (;;) {
        float stay = 0.0f;
        bool arrived = false;
        {
            engine::NavMeshAgent* agent = _agent.Get();
            engine::Transform* body = _body.Get();
            PatrolPath* path = _patrolPath.Get();
            if (agent == nullptr || body == nullptr || path == nullptr) {
                co_return;
            }
            TurnAlongPath(*agent, *body);
            // While a path is pending the remaining distance does not yet describe the new
            // destination, so it is tested last. A distance of 0.4 counts as arrived, 0.5 does
            // not.
            arrived = agent->IsOnNavMesh() && !agent->PathPending() && agent->RemainingDistance() < ARRIVAL_DISTANCE;
            if (arrived) {
                stay = path->GetStayTime();
                engine::Trace::Event("EnemyPatrolBehaviour", "Arrive")
                    .Field("name", GetGameObject().Name())
                    .Field("point", path->DestPoint());
                // A point with no stay time is passed through: the agent stays on, the walk
                // animation goes on and the look flag is not read.
                if (stay > 0.0f) {
                    agent->SetEnabled(false);
                    SetMovement(0);
                    if (path->GetNeedLookAtPlayer()) {
                        _look = StartRoutine(LookAtPlayer());
                    }
                }
            }
        }
        if (arrived) {
            if (stay > 0.0f) {
                co_await engine::WaitGameSeconds(stay);
                StopLook();
            }
            GotoNextPoint();
        }
        // Reached on each pass that does not end the routine. Without it, walking between points
        // would spin in this loop and never give the frame back.
        co_await engine::WaitNextFrame();
    }
}

// Gradually while far from the point, straight at the next corner once near it.
void EnemyPatrolBehaviour::TurnAlongPath(const engine::NavMeshAgent& agent, engine::Transform& body) const {
    const glm::vec3 toTarget = Level(agent.SteeringTarget() - body.Position());
    // With the corner straight above, below or at the body there is no heading to take, so the
    // body keeps the one it has.
    if (toTarget == glm::vec3(0.0f)) {
        return;
    }
    if (agent.IsOnNavMesh() && !agent.PathPending() && agent.RemainingDistance() > SMOOTH_TURN_DISTANCE) {
        // The share of the remaining turn made this frame: at 60 frames a second 5/60, about 8
        // percent. The clamp keeps a frame longer than 0.2 seconds from turning past the target.
        const float t = std::clamp(GetTime().DeltaTime() * WALK_TURN_RATE, 0.0f, 1.0f);
        body.SetRotation(engine::rotation::LookRotation(body.Forward() + (toTarget - body.Forward()) * t));
    } else {
        body.SetRotation(engine::rotation::LookRotation(toTarget));
    }
}

// The direction is taken once, level, toward where the hero was as the stay began.
engine::Routine EnemyPatrolBehaviour::LookAtPlayer() {
    const Player* hero = Player::Existing();
    const engine::Transform* start = _body.Get();
    if (hero == nullptr || start == nullptr) {
        co_return;
    }
    const engine::Transform* hitPoint = hero->HitPoint();
    const glm::vec3 target = hitPoint != nullptr ? hitPoint->Position() : hero->GetTransform().Position();
    const glm::vec3 direction = Level(target - start->Position());
    if (direction == glm::vec3(0.0f)) {
        co_return;
    }
    // Reaching the direction does not end the loop; it runs until StopLook stops it or the body is
    // gone.
    for (engine::Transform* body = _body.Get(); body != nullptr; body = _body.Get()) {
        const float t = std::clamp(GetTime().DeltaTime() * LOOK_TURN_RATE, 0.0f, 1.0f);
        body->SetRotation(engine::rotation::LookRotation(body->Forward() + (direction - body->Forward()) * t));
        co_await engine::WaitNextFrame();
    }
}

// Callers pass 1 for walking and 0 for standing.
void EnemyPatrolBehaviour::SetMovement(int movement) const {
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetInteger(MovementAnimHash, movement);
    }
}

// Called both when a stay runs out and from EndPatrol. The handle is cleared, so a second call
// does nothing.
void EnemyPatrolBehaviour::StopLook() {
    if (_look.IsSet()) {
        StopRoutine(_look);
        _look = {};
    }
}
