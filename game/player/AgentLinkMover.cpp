/*
 * Runs a routine that polls the navigation agent each frame and, when it stands on an off-mesh
 * link, moves the transform across by script. Watch picks the crossing and its duration; Cross
 * then runs Begin, a Step per frame, Land part way and End, which raise the three events in that
 * order. Links it can't handle go to LetTheAgentCross, which lends traversal back to the agent.
 * Watch awaits each crossing, so two never overlap, and closes the link afterwards if the agent is
 * still on it.
 */
#include "game/player/AgentLinkMover.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Rotation.h"
#include "engine/core/Trace.h"
#include "engine/navigation/OffMeshLink.h"
#include "game/SceneChecks.h"
#include "game/player/Player.h"

namespace {

constexpr glm::vec3 UP{0.0f, 1.0f, 0.0f};

std::string Describe(const engine::OffMeshLinkData& link) {
    const engine::OffMeshLink* owner = link.owner.Get();
    const std::string name =
        owner != nullptr ? fmt::format("\"{}\"", PathInScene(owner->GetGameObject())) : "without owner";
    return fmt::format("link {} from ({:.1f}, {:.1f}, {:.1f}) to ({:.1f}, {:.1f}, {:.1f})", name, link.startPosition.x,
                       link.startPosition.y, link.startPosition.z, link.endPosition.x, link.endPosition.y,
                       link.endPosition.z);
}

void SetHeroTrigger(const char* trigger) {
    if (Player* hero = Player::Existing()) {
        hero->SetAnimatorTrigger(trigger);
    }
}

}  // namespace

void AgentLinkMover::Start() {
    StartRoutine(Watch());
}

// The agent is read again after every wait: it may be removed or disabled meanwhile.
engine::Routine AgentLinkMover::Watch() {
    _agent = GetComponent<engine::NavMeshAgent>();
    if (engine::NavMeshAgent* agent = _agent.Get()) {
        // With automatic traversal on, the agent would cross by itself and compete with the
        // script; its rotation is off so that it doesn't fight the facing set in Step.
        agent->SetAutoTraverseOffMeshLink(false);
        agent->SetUpdateRotation(false);
    }
    for (;;) {
        const engine::NavMeshAgent* agent = _agent.Get();
        if (agent == nullptr || !agent->IsOnOffMeshLink()) {
            co_await engine::WaitNextFrame();
            continue;
        }
        const engine::OffMeshLinkData link = agent->CurrentOffMeshLinkData();
        const float speed = agent->Speed();
        agent = nullptr;
        if (link.owner.Get() == nullptr || !IsCrossable(link.area)) {
            co_await LetTheAgentCross(link);
        } else if (link.area == JUMP_AREA) {
            co_await Cross(link, Crossing::Jump, _jumpDuration);
        } else {
            // A wall run keeps the agent's pace: 12 units at speed 6 take 2 s. Speed 0 gives a
            // duration of 0, which Cross completes at once.
            const float length = glm::distance(link.startPosition, link.endPosition);
            co_await Cross(link, Crossing::WallRun, speed > 0.0f ? length / speed : 0.0f);
        }
        if (engine::NavMeshAgent* crossed = _agent.Get(); crossed != nullptr && crossed->IsOnOffMeshLink()) {
            crossed->CompleteOffMeshLink();
        }
        // A crossing of no duration never waits, so this pause keeps the loop from handling links
        // back to back within one frame.
        co_await engine::WaitNextFrame();
    }
}

// Left waiting at the link's start, the hero would stand there for good and the level never end.
engine::Routine AgentLinkMover::LetTheAgentCross(engine::OffMeshLinkData link) {
    const std::string what = Describe(link);
    engine::Log::Error("AgentLinkMover on \"{}\": {} {}; the agent crosses it itself", PathInScene(GetGameObject()), what,
                       link.owner.Get() == nullptr ? "has lost its OffMeshLink"
                                                   : fmt::format("has area {}, which is neither a jump (2) nor a wall run (3, 4)",
                                                                 link.area));
    if (engine::NavMeshAgent* agent = _agent.Get()) {
        agent->SetAutoTraverseOffMeshLink(true);
    }
    while (_agent.Get() != nullptr && _agent->IsOnOffMeshLink()) {
        co_await engine::WaitNextFrame();
    }
    if (engine::NavMeshAgent* agent = _agent.Get()) {
        agent->SetAutoTraverseOffMeshLink(false);
    }
}

engine::Routine AgentLinkMover::Cross(engine::OffMeshLinkData link, Crossing kind, float duration) {
    const int area = link.area;
    const float baseOffset = _agent.Get() != nullptr ? _agent->BaseOffset() : 0.0f;
    const glm::vec3 start = GetTransform().Position();
    // The agent's origin rides baseOffset above the link point: an end at height 2 with offset 1
    // gives 3. The start is the transform's own position and needs no correction.
    const glm::vec3 end = link.endPosition + UP * baseOffset;
    Begin(kind, area);
    // Written as a negation so that NaN is caught too; an infinite duration would leave t at 0
    // forever.
    if (!(duration > 0.0f) || !std::isfinite(duration)) {
        engine::Log::Warning("AgentLinkMover on \"{}\": the {} over {} would last {} s; it completes at once",
                             PathInScene(GetGameObject()), kind == Crossing::Jump ? "jump" : "wall run", Describe(link),
                             duration);
        Land(kind, area);
        End(area);
        co_return;
    }
    float t = 0.0f;
    bool landed = false;
    // Step uses t before it advances: with 0.25 s frames and a duration of 1 s it sees 0, 0.25,
    // 0.5 and 0.75, and Land comes right after the third Step, when t becomes 0.75. The end, t =
    // 1, gets no Step.
    while (t < 1.0f) {
        Step(start, end, kind, t);
        t += GetTime().DeltaTime() / duration;
        if (!landed && t > LAND_AT) {
            landed = true;
            Land(kind, area);
        }
        co_await engine::WaitNextFrame();
    }
    End(area);
}

// One frame of a crossing at normalised time `t`: the place on the way, and the facing tilted
// forward by the rotate-down curve.
void AgentLinkMover::Step(const glm::vec3& start, const glm::vec3& end, Crossing kind, float t) {
    engine::Transform& transform = GetTransform();
    // Clamped so that a curve overshooting 0 to 1 can't carry the hero beyond either end; the
    // height is left unclamped.
    const float along = std::clamp(kind == Crossing::Jump ? _animationCurve.Evaluate(t) : _animationCurveWall.Evaluate(t),
                                   0.0f, 1.0f);
    // With a jumpHeight of 5.6 and a curve value of 1, the parabola peaks at t = 0.5, where 4 *
    // 5.6 * 0.25 gives 5.6; at t = 0.25 it is 4.2. The jump curve scales this arc, while the wall
    // curve is a height in itself.
    const float height = kind == Crossing::Jump
                             ? _yOffsetAnimationCurve.Evaluate(t) * 4.0f * jumpHeight * (t - t * t)
                             : _yOffsetAnimationCurveWall.Evaluate(t);
    transform.SetPosition(start + (end - start) * along + UP * height);
    // A 0.02 s frame closes a tenth of the remaining turn; the clamp stops frames over 0.2 s from
    // overshooting.
    const float turn = std::clamp(GetTime().DeltaTime() * TURN_RATE, 0.0f, 1.0f);
    const glm::quat turned = glm::slerp(transform.Rotation(), Facing(start, end), turn);
    // Only the yaw is kept, so the tilt set last frame doesn't build up.
    const float yaw = engine::Transform::ToEuler(turned).y;
    transform.SetRotation(engine::Transform::FromEuler({_rotateDownCurve.Evaluate(t) * TILT_DEGREES, yaw, 0.0f}));
}

// Level, toward a point ahead of the target along the way it faces (the opposite of its up axis);
// along the link when there is no target.
glm::quat AgentLinkMover::Facing(const glm::vec3& start, const glm::vec3& end) const {
    glm::vec3 direction = end - start;
    if (const engine::Transform* target = _target.Get()) {
        direction = target->Position() - target->Up() * LOOK_AHEAD - GetTransform().Position();
    }
    direction.y = 0.0f;
    // No level direction is left when the goal is straight above or below, so the present rotation
    // stays.
    if (glm::length(direction) < 1e-6f) {
        return GetTransform().Rotation();
    }
    return engine::rotation::LookRotation(direction);
}

void AgentLinkMover::Begin(Crossing kind, int area) {
    engine::Trace::Event("AgentLinkMover", "StartJump").Field("area", area);
    if (kind == Crossing::Jump) {
        SetHeroTrigger("Jump");
    }
    OnStartJump.Raise();
    // Set after the event, so listeners to OnStartJump don't yet see this crossing in
    // IsJumpedOrWall.
    isJumpedOrWall = true;
}

void AgentLinkMover::Land(Crossing kind, int area) {
    engine::Trace::Event("AgentLinkMover", "EndJump").Field("area", area);
    if (kind == Crossing::Jump) {
        SetHeroTrigger("EndFall");
    }
    OnEndJump.Raise();
}

void AgentLinkMover::End(int area) {
    // Cleared before the event, so listeners to OnFullEndJump already read false.
    isJumpedOrWall = false;
    engine::Trace::Event("AgentLinkMover", "FullEndJump").Field("area", area);
    OnFullEndJump.Raise();
}
