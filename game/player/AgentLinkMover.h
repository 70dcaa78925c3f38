#pragma once

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"

// Crosses the off-mesh links the hero's navigation agent comes to, by script instead of the
// agent's own traversal: a link of area 2 with a jump along a parabola (the hero's "Jump" and
// "EndFall" animation triggers at its start and at 70 % of it), a link of area 3 or 4 with a run
// along a wall, each shaped by the curves set on it (by normalised time of the crossing). The
// hero faces the target the walk gives him while he crosses. Sits beside the hero's agent; from
// its first frame it watches the agent as long as it is enabled.
//
// A jump of no duration, or a wall run of an agent that does not move, completes at once (logged).
// A link that has lost its owner, or whose area it has no crossing for, is logged naming the link
// and crossed by the agent itself, straight at its speed, so that the walk goes on.
class AgentLinkMover : public engine::Component {
    QUIVER_COMPONENT(AgentLinkMover)

public:
    static void Reflect(auto& type) {
        type.Field("jumpHeight", &AgentLinkMover::jumpHeight)
            .Field("_jumpDuration", &AgentLinkMover::_jumpDuration)
            .Field("_animationCurve", &AgentLinkMover::_animationCurve)
            .Field("_rotateDownCurve", &AgentLinkMover::_rotateDownCurve)
            .Field("_yOffsetAnimationCurve", &AgentLinkMover::_yOffsetAnimationCurve)
            .Field("_animationCurveWall", &AgentLinkMover::_animationCurveWall)
            .Field("_yOffsetAnimationCurveWall", &AgentLinkMover::_yOffsetAnimationCurveWall);
    }

    static constexpr int JUMP_AREA = 2;
    static constexpr int WALL_AREA = 3;
    static constexpr int OTHER_WALL_AREA = 4;
    // The share of a crossing after which the hero lands.
    static constexpr float LAND_AT = 0.7f;
    static constexpr float TILT_DEGREES = 14.0f;
    static constexpr float TURN_RATE = 5.0f;
    // How far ahead of the target, along its facing, the hero looks while he crosses.
    static constexpr float LOOK_AHEAD = 10.0f;

    static bool IsCrossable(int area) { return area == JUMP_AREA || area == WALL_AREA || area == OTHER_WALL_AREA; }

    // Called when a crossing starts, when it passes 70 % of its time, and when it has ended.
    engine::Event<> OnStartJump;
    engine::Event<> OnEndJump;
    engine::Event<> OnFullEndJump;

    void SetTarget(engine::Transform* target) { _target = target; }
    bool IsJumpedOrWall() const { return isJumpedOrWall; }
    float JumpHeight() const { return jumpHeight; }
    float JumpDuration() const { return _jumpDuration; }

protected:
    void Start() override;

private:
    enum class Crossing { Jump, WallRun };

    engine::Routine Watch();
    engine::Routine Cross(engine::OffMeshLinkData link, Crossing kind, float duration);
    engine::Routine LetTheAgentCross(engine::OffMeshLinkData link);
    void Step(const glm::vec3& start, const glm::vec3& end, Crossing kind, float t);
    glm::quat Facing(const glm::vec3& start, const glm::vec3& end) const;
    void Begin(Crossing kind, int area);
    void Land(Crossing kind, int area);
    void End(int area);

    float jumpHeight = 5.6f;
    float _jumpDuration = 1.0f;
    engine::Curve _animationCurve = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::Curve _rotateDownCurve = engine::Curve::Constant(0.0f);
    engine::Curve _yOffsetAnimationCurve = engine::Curve::Constant(1.0f);
    engine::Curve _animationCurveWall = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::Curve _yOffsetAnimationCurveWall = engine::Curve::Constant(0.0f);
    bool isJumpedOrWall = false;
    engine::Ref<engine::Transform> _target;
    engine::Ref<engine::NavMeshAgent> _agent;
};
