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
#include "game/SceneChecks.h"
#include "game/core/GameLoop.h"
#include "game/player/Extensions.h"
#include "game/waves/WaveController.h"

void NavMeshPlayer::Awake() {
    Player::Awake();
    _navMeshAgent = GetComponent<engine::NavMeshAgent>();
    _agentLinkMover = GetComponent<AgentLinkMover>();
    if (engine::Animator* machine = GetAnimator()) {
        machine->AddEventHandler("TryDisableWavePointRotation", this, &NavMeshPlayer::TryDisableWavePointRotation);
    }
    _rotateTemp = &engine::CreateGameObject("tempRotate").GetTransform();
    if (GameLoop* loop = GameLoop::Instance()) {
        loop->OnStartGame.Subscribe<&NavMeshPlayer::StartWalk>(this);
        loop->OnEndGame.Subscribe<&NavMeshPlayer::StopWalkAtEndOfGame>(this);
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

// A level won while the hero walks (the last wave killed from afar) leaves him standing where he
// is for the win screen; the game's end has already forbidden shooting.
void NavMeshPlayer::StopWalkAtEndOfGame() {
    if (!IsMoving()) {
        return;
    }
    if (walkLoop.IsSet()) {
        StopRoutine(walkLoop);
        walkLoop = {};
    }
    if (_rotateToStartDirection.IsSet()) {
        StopRoutine(_rotateToStartDirection);
        _rotateToStartDirection = {};
    }
    _readyForRun = false;
    if (engine::NavMeshAgent* agent = _navMeshAgent.Get()) {
        agent->SetIsStopped(true);
        agent->SetEnabled(false);
    }
    StopMoving();
    SetCanShoot(false);
}

namespace {

// Whether a walk whose path falls short of its point still gets anywhere.
class StallWatch {
public:
    void Reset() { _since = -1.0; }
    // True once the hero has come no STALL_PROGRESS metres closer for STALL_SECONDS.
    bool Stalled(double now, float distance) {
        if (_since < 0.0 || distance < _closest - NavMeshPlayer::STALL_PROGRESS) {
            _since = now;
            _closest = distance;
            return false;
        }
        return now - _since >= NavMeshPlayer::STALL_SECONDS;
    }

private:
    double _since = -1.0;
    float _closest = 0.0f;
};

}  // namespace

// Every object the walk uses is held by handle and read again after each wait: enemies, blasts
// and designers' scripts may destroy any of them meanwhile.
engine::Routine NavMeshPlayer::Walk() {
    bool activated = false;
    DisableTakeDamage();
    PrepareForMoving();
    _currentWave = WaveController::Instance()->GetCurrentWave();
    const engine::Ref<Wave> wave = _currentWave;
    engine::Ref<engine::Transform> point;
    if (const WavePoint* wavePoint = wave.Get() != nullptr ? wave->GetWavePoint() : nullptr) {
        point = &wavePoint->GetTransform();
    }
    if (!point) {
        engine::Log::Error("NavMeshPlayer on \"{}\": no wave point to walk to", Name());
        FinishWalk(wave, point, activated);
        co_return;
    }
    _rotateToStartDirection = StartRoutine(RotateToStartDirection());
    while (!_readyForRun) {
        co_await engine::WaitNextFrame();
    }
    _readyForRun = false;
    co_await engine::WaitGameSeconds(waitTime);

    StartMoving();
    if (engine::NavMeshAgent* agent = _navMeshAgent.Get(); agent != nullptr && point) {
        agent->SetEnabled(true);
        agent->SetIsStopped(false);
        StopWavePointRotation();
        if (AgentLinkMover* mover = _agentLinkMover.Get()) {
            mover->SetTarget(point.Get());
        }
        AssignPathTo(*agent, point->Position());
    }

    StallWatch stall;
    while (true) {
        // Let the agent finish any link it is on, then follow a path from where he stands now.
        while (_navMeshAgent.Get() != nullptr && _navMeshAgent->IsOnOffMeshLink()) {
            co_await engine::WaitNextFrame();
        }
        if (engine::NavMeshAgent* agent = _navMeshAgent.Get(); agent != nullptr && point) {
            AssignPathTo(*agent, point->Position());
        }
        co_await engine::WaitNextFrame();

        engine::NavMeshAgent* agent = _navMeshAgent.Get();
        if (agent == nullptr || !point || wave.Get() == nullptr) {
            engine::Log::Error("NavMeshPlayer on \"{}\": the {} went during the walk; he stops where he stands", Name(),
                               agent == nullptr ? "navigation agent" : "wave point");
            FinishWalk(wave, point, activated);
            co_return;
        }
        if (agent->PathPending() || agent->PathStatus() != engine::NavMeshPathStatus::PathComplete ||
            agent->IsOnOffMeshLink()) {
            const float distance = glm::distance(GetTransform().Position(), point->Position());
            if (agent->IsOnOffMeshLink()) {
                stall.Reset();
            } else if (stall.Stalled(GetEngine().GetTime().GameTime(), distance)) {
                engine::Log::Error("NavMeshPlayer on \"{}\": cannot reach wave point \"{}\" ({:.1f} m away); put there",
                                   Name(), PathInScene(point->GetGameObject()), distance);
                PutAt(*point);
                FinishWalk(wave, point, activated);
                co_return;
            }
            co_await engine::WaitNextFrame();
            continue;
        }
        stall.Reset();
        AssignPathTo(*agent, point->Position());

        if (!activated && glm::distance(GetTransform().Position(), point->Position()) < _distanceToStartWave) {
            activated = true;
            if (!ActivateOnTheWay(*wave)) {
                co_return;
            }
        }
        if (Extensions::GetPathRemainingDistance(*agent) < ARRIVAL_DISTANCE) {
            Arrive(point);
            co_return;
        }
        co_await engine::WaitNextFrame();
    }
}

// A walk cut short (the point given up on, or gone): the wave is activated if he had not come near
// enough for it yet, then the walk ends as on arrival.
void NavMeshPlayer::FinishWalk(const engine::Ref<Wave>& wave, const engine::Ref<engine::Transform>& point,
                               bool activated) {
    if (!activated && wave.Get() != nullptr && !ActivateOnTheWay(*wave)) {
        return;
    }
    Arrive(point);
}

// Activates the wave the hero walks to. False when its enemies were all killed from afar before he
// got there: there is nothing to fight, so the controller sends him on (which starts a new walk)
// or wins the level.
bool NavMeshPlayer::ActivateOnTheWay(Wave& wave) {
    if (wave.AlreadyActivated()) {
        WaveController::Instance()->TryNextWave();
        return false;
    }
    wave.ActiveWave();
    return true;
}

// The end of a walk: he can be hurt and shoot again, the agent rests, and he turns to the point's
// facing (when the point is still there).
void NavMeshPlayer::Arrive(const engine::Ref<engine::Transform>& point) {
    EnableTakeDamage();
    StopMoving();
    if (engine::NavMeshAgent* agent = _navMeshAgent.Get()) {
        agent->SetIsStopped(true);
        agent->SetEnabled(false);
    }
    StopWavePointRotation();
    if (point) {
        _rotateLoop = StartRoutine(RotateToWavePoint(point));
    }
}

// With the agent off, so that it takes up the new place when the next walk enables it.
void NavMeshPlayer::PutAt(const engine::Transform& point) {
    if (engine::NavMeshAgent* agent = _navMeshAgent.Get()) {
        agent->SetIsStopped(true);
        agent->SetEnabled(false);
    }
    GetTransform().SetPosition(point.Position());
}

void NavMeshPlayer::AssignPathTo(engine::NavMeshAgent& agent, const glm::vec3& destination) {
    agent.CalculatePath(destination, _path);
    agent.SetPath(_path);
}

engine::Routine NavMeshPlayer::RotateToStartDirection() {
    for (engine::Transform* body = PlayerBody();
         body != nullptr && engine::rotation::Angle(body->Rotation(), startBodyRotation) > 1.0f; body = PlayerBody()) {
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
    while (_rotateTemp) {
        engine::Transform& root = GetGameObject().GetTransform();
        root.SetRotation(
            engine::rotation::Lerp(root.Rotation(), _rotateTemp->Rotation(), 2.0f * GetEngine().GetTime().DeltaTime()));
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
