#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshPath.h"
#include "game/player/AgentLinkMover.h"
#include "game/player/Player.h"
#include "game/waves/Wave.h"

// The hero as placed in levels: Player plus the walk from one wave point to the next. At the start
// he activates the first wave where he stands; each time the controller sends him on he turns his
// body back to its starting facing, pauses, walks to the next wave's point with his navigation
// agent, activates that wave when he comes near it, and on arrival keeps turning to the facing the
// wave point gives (the opposite of its up axis). He cannot be hurt while walking. Gaps and walls on
// the way are crossed by the AgentLinkMover on his object, which he gives the point to face. A point he
// cannot reach is given up on after a few seconds without getting closer: he is put there, with an
// error naming it, and the walk goes on as on arrival. The end of the level stops a walk.
class NavMeshPlayer : public Player {
    QUIVER_COMPONENT(NavMeshPlayer)

public:
    static void Reflect(auto& type) {
        Player::Reflect(type);
        type.Field("_distanceToStartWave", &NavMeshPlayer::_distanceToStartWave).Field("waitTime", &NavMeshPlayer::waitTime);
    }

    // Remaining distance below which the hero has arrived.
    static constexpr float ARRIVAL_DISTANCE = 0.05f;
    // Seconds of game time a walk whose path does not reach the wave point may go on without the
    // hero getting STALL_PROGRESS metres closer to it before it is given up on.
    static constexpr double STALL_SECONDS = 3.0;
    static constexpr float STALL_PROGRESS = 0.25f;

    void JumpAnimation() override;
    void TryDisableWavePointRotation();

    Wave* CurrentWave() const { return _currentWave.Get(); }
    bool IsWavePointRotationRunning() const { return _rotateLoop.IsSet(); }

protected:
    void Awake() override;

private:
    void StartWalk();
    void ReportIfHeCannotWalk();
    void MoveToNextWave();
    void StopWalkAtEndOfGame();
    engine::Routine FirstWave();
    engine::Routine Walk();
    engine::Routine RotateToStartDirection();
    engine::Routine RotateToWavePoint(engine::Ref<engine::Transform> wavePoint);
    void StopWavePointRotation();
    void AssignPathTo(engine::NavMeshAgent& agent, const glm::vec3& destination);
    bool ActivateOnTheWay(Wave& wave);
    void FinishWalk(const engine::Ref<Wave>& wave, const engine::Ref<engine::Transform>& point, bool activated);
    void Arrive(const engine::Ref<engine::Transform>& point);
    void PutAt(const engine::Transform& point);

    float _distanceToStartWave = 7.0f;
    engine::Ref<engine::NavMeshAgent> _navMeshAgent;
    engine::Ref<AgentLinkMover> _agentLinkMover;
    engine::RoutineHandle _rotateLoop;
    engine::Ref<Wave> _currentWave;
    engine::Ref<engine::Transform> _rotateTemp;
    glm::quat startBodyRotation{1, 0, 0, 0};
    engine::RoutineHandle _rotateToStartDirection;
    float waitTime = 1.0f;
    bool _readyForRun = false;
    engine::NavMeshPath _path;
};
