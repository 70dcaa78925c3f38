#include "game/player/NavMeshPlayer.h"

#include <string>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Rotation.h"
#include "engine/core/SceneObjects.h"
#include "engine/navigation/NavigationSystem.h"
#include "game/core/GameLoop.h"
#include "game/waves/WaveController.h"

float GetPathRemainingDistance(const engine::NavMeshAgent& agent) {
    if (agent.PathPending() || agent.PathStatus() == engine::NavMeshPathStatus::PathInvalid) {
        return -1.0f;
    }
    const std::vector<glm::vec3>& corners = agent.Path().Corners();
    if (corners.empty()) {
        return -1.0f;
    }
    float length = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i) {
        length += glm::distance(corners[i - 1], corners[i]);
    }
    return length;
}

void NavMeshPlayer::Awake() {
    Player::Awake();
    _navMeshAgent = GetComponent<engine::NavMeshAgent>();
    _rotateTemp = &engine::CreateGameObject("tempRotate").GetTransform();
    if (GameLoop* loop = GameLoop::Instance()) {
        loop->OnStartGame.Subscribe<&NavMeshPlayer::StartWalk>(this);
    }
    WaveController::Instance()->OnNextWave.Subscribe<&NavMeshPlayer::MoveToNextWave>(this);
    if (engine::NavMeshAgent* agent = _navMeshAgent.Get()) {
        agent->SetEnabled(false);
    }
    if (engine::Transform* body = PlayerBody()) {
        startBodyRotation = body->Rotation();
    }
}

void NavMeshPlayer::StartWalk() {
    ReportIfHeCannotWalk();
    StartRoutine(FirstWave());
}

// Said once as the level starts, when there are wave points to walk to but the hero could never
// get to them: play goes on, but the level would otherwise wait in silence.
void NavMeshPlayer::ReportIfHeCannotWalk() {
    const WaveController* controller = WaveController::Existing();
    if (controller == nullptr || controller->Waves().size() < 2) {
        return;
    }
    const engine::NavMeshAgent* agent = _navMeshAgent.Get();
    engine::NavigationSystem* navigation = GetEngine().System<engine::NavigationSystem>();
    std::string reason;
    if (agent == nullptr) {
        reason = "he has no NavMeshAgent";
    } else if (!(agent->Speed() > 0.0f)) {
        reason = fmt::format("his NavMeshAgent's speed is {}", agent->Speed());
    } else if (navigation == nullptr || !navigation->EnsureMesh()) {
        reason = "the level has no navigation mesh";
    } else {
        return;
    }
    engine::Log::Error("NavMeshPlayer on \"{}\": the level cannot progress: the hero cannot move ({})", Name(), reason);
}

engine::Routine NavMeshPlayer::FirstWave() {
    co_await engine::WaitNextFrame();
    _currentWave = WaveController::Instance()->GetCurrentWave();
    if (Wave* wave = _currentWave.Get()) {
        wave->ActiveWave();
    }
}

void NavMeshPlayer::MoveToNextWave() {
    if (IsDead()) {
        return;
    }
    Wave* current = _currentWave.Get();
    engine::Log::Info("Current wave: {}", current != nullptr ? current->Name() : std::string("none"));
    if (current != nullptr && !current->AlreadyActivated()) {
        return;
    }
    StopWavePointRotation();
    if (walkLoop.IsSet()) {
        StopRoutine(walkLoop);
        walkLoop = {};
    }
    walkLoop = StartRoutine(Walk());
}

engine::Routine NavMeshPlayer::Walk() {
    bool activated = false;
    DisableTakeDamage();
    PrepareForMoving();
    _currentWave = WaveController::Instance()->GetCurrentWave();
    Wave* wave = _currentWave.Get();
    engine::Transform* point =
        wave != nullptr && wave->GetWavePoint() != nullptr ? &wave->GetWavePoint()->GetTransform() : nullptr;
    if (wave == nullptr || point == nullptr) {
        engine::Log::Error("NavMeshPlayer on \"{}\": no wave point to walk to", Name());
        co_return;
    }
    _rotateToStartDirection = StartRoutine(RotateToStartDirection());
    while (!_readyForRun) {
        co_await engine::WaitNextFrame();
    }
    _readyForRun = false;
    co_await engine::WaitGameSeconds(waitTime);

    StartMoving();
    engine::NavMeshAgent* agent = _navMeshAgent.Get();
    if (agent == nullptr) {
        engine::Log::Error("NavMeshPlayer on \"{}\": no navigation agent to walk with", Name());
        co_return;
    }
    agent->SetEnabled(true);
    agent->SetIsStopped(false);
    StopWavePointRotation();
    AssignPathTo(point->Position());

    while (true) {
        // Let the agent finish any link it is on, then follow a path from where he stands now.
        while (agent->IsOnOffMeshLink()) {
            co_await engine::WaitNextFrame();
        }
        AssignPathTo(point->Position());
        co_await engine::WaitNextFrame();
        if (agent->PathPending() || agent->PathStatus() != engine::NavMeshPathStatus::PathComplete ||
            agent->IsOnOffMeshLink()) {
            co_await engine::WaitNextFrame();
            continue;
        }
        AssignPathTo(point->Position());

        if (!activated && glm::distance(agent->GetGameObject().GetTransform().Position(), point->Position()) <
                              _distanceToStartWave) {
            activated = true;
            if (wave->AlreadyActivated()) {
                // Its enemies were all killed from afar before he got here: nothing to fight, so
                // the controller sends him on (or wins the level), which starts a new walk.
                WaveController::Instance()->TryNextWave();
                co_return;
            }
            wave->ActiveWave();
        }

        if (GetPathRemainingDistance(*agent) < ARRIVAL_DISTANCE) {
            EnableTakeDamage();
            StopMoving();
            agent->SetIsStopped(true);
            agent->SetEnabled(false);
            StopWavePointRotation();
            _rotateLoop = StartRoutine(RotateToWavePoint(point));
            co_return;
        }
        co_await engine::WaitNextFrame();
    }
}

void NavMeshPlayer::AssignPathTo(const glm::vec3& destination) {
    engine::NavMeshAgent* agent = _navMeshAgent.Get();
    agent->CalculatePath(destination, _path);
    agent->SetPath(_path);
}

engine::Routine NavMeshPlayer::RotateToStartDirection() {
    engine::Transform* body = PlayerBody();
    while (body != nullptr && engine::rotation::Angle(body->Rotation(), startBodyRotation) > 1.0f) {
        const glm::quat blend =
            engine::rotation::Lerp(body->Rotation(), startBodyRotation, 3.0f * GetEngine().GetTime().DeltaTime());
        const glm::vec3 euler = engine::Transform::ToEuler(blend);
        body->SetRotation(engine::Transform::FromEuler({0.0f, euler.y, 0.0f}));
        co_await engine::WaitNextFrame();
    }
    _readyForRun = true;
}

engine::Routine NavMeshPlayer::RotateToWavePoint(engine::Ref<engine::Transform> wavePoint) {
    engine::Transform* target = _rotateTemp.Get();
    if (target == nullptr || !wavePoint) {
        co_return;
    }
    target->SetRotation(engine::rotation::LookRotation(-wavePoint->Up()));
    engine::Transform& root = GetGameObject().GetTransform();
    while (true) {
        root.SetRotation(engine::rotation::Lerp(root.Rotation(), target->Rotation(), 2.0f * GetEngine().GetTime().DeltaTime()));
        co_await engine::WaitNextFrame();
    }
}

void NavMeshPlayer::JumpAnimation() {
    Player::JumpAnimation();
    StopWavePointRotation();
}

void NavMeshPlayer::TryDisableWavePointRotation() {
    StopWavePointRotation();
}

void NavMeshPlayer::StopWavePointRotation() {
    if (_rotateLoop.IsSet()) {
        StopRoutine(_rotateLoop);
        _rotateLoop = {};
    }
}
