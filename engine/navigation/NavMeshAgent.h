#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/OffMeshLink.h"

struct dtCrowdAgentParams;

namespace engine {

class NavMeshWorld;

// The link an agent stands on: its ends in the direction of travel, its area and the link
// component that owns it (empty once that component is gone).
struct OffMeshLinkData {
    bool valid = false;
    glm::vec3 startPosition{0.0f};
    glm::vec3 endPosition{0.0f};
    int area = 0;
    Ref<OffMeshLink> owner;
};

// Moves its object over the navigation mesh to a destination, avoiding other agents. The
// navigation system moves every enabled agent once a frame, in the navigation step; nothing here
// runs per frame by itself.
//
// Enabling places the agent on the mesh when it stands near one (within about two metres; the
// mesh may be built later in the same frame); otherwise it stays off the mesh until warped or
// enabled again. A destination given during a frame is taken up by the next navigation step:
// until then PathPending() is true. A path assigned with SetPath is the agent's path at once
// (Path(), PathStatus(), not pending); it starts moving the agent in the next step. Agents cross off-mesh links in a straight line at their
// speed, or, with automatic traversal off, stop at the link's start, report it, and wait there
// until CompleteOffMeshLink() puts them at its end.
//
// Positions are world space, of the object's pivot: the mesh surface plus `baseOffset` up.
// Speeds are metres (degrees) per second of game time.
class NavMeshAgent final : public Component {
    QUIVER_COMPONENT(NavMeshAgent)

public:
    static void Reflect(auto& type) {
        type.Field("speed", &NavMeshAgent::_speed)
            .Field("angularSpeed", &NavMeshAgent::_angularSpeed)
            .Field("acceleration", &NavMeshAgent::_acceleration)
            .Field("stoppingDistance", &NavMeshAgent::_stoppingDistance)
            .Field("autoBraking", &NavMeshAgent::_autoBraking)
            .Field("baseOffset", &NavMeshAgent::_baseOffset)
            .Field("radius", &NavMeshAgent::_radius)
            .Field("height", &NavMeshAgent::_height)
            .Field("autoTraverseOffMeshLink", &NavMeshAgent::_autoTraverseOffMeshLink)
            .Field("updatePosition", &NavMeshAgent::_updatePosition)
            .Field("updateRotation", &NavMeshAgent::_updateRotation);
    }

    // Movement settings. [Limit: >= 0]
    float Speed() const { return _speed; }
    void SetSpeed(float speed);
    float AngularSpeed() const { return _angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond) { _angularSpeed = degreesPerSecond; }
    float Acceleration() const { return _acceleration; }
    void SetAcceleration(float acceleration);
    // The agent stops once its remaining path is this short.
    float StoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float distance) { _stoppingDistance = distance; }
    // With braking the agent slows down over the last two radii before its destination (a
    // fixed Detour behaviour); without, it keeps its speed until it stops.
    bool AutoBraking() const { return _autoBraking; }
    void SetAutoBraking(bool autoBraking) { _autoBraking = autoBraking; }
    float BaseOffset() const { return _baseOffset; }
    void SetBaseOffset(float offset) { _baseOffset = offset; }
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    bool AutoTraverseOffMeshLink() const { return _autoTraverseOffMeshLink; }
    void SetAutoTraverseOffMeshLink(bool automatic) { _autoTraverseOffMeshLink = automatic; }
    // Whether the navigation step writes the agent's position (rotation) to the transform. With
    // position updates off, the agent moves on its own and NextPosition() tells where it is.
    bool UpdatePosition() const { return _updatePosition; }
    void SetUpdatePosition(bool update) { _updatePosition = update; }
    bool UpdateRotation() const { return _updateRotation; }
    void SetUpdateRotation(bool update) { _updateRotation = update; }

    // Sets the destination; the path is found in the next navigation step. False when the agent
    // is not on the mesh.
    bool SetDestination(const glm::vec3& target);
    glm::vec3 Destination() const { return _destination; }
    // A path from the agent's position to `target`, found now. False (and an invalid path) when
    // the agent is off the mesh or the target is nowhere near it.
    bool CalculatePath(const glm::vec3& target, NavMeshPath& path);
    // Makes `path` (made by CalculatePath) the agent's path now; the agent follows it from the
    // next navigation step. False for an invalid or empty path, or an agent off the mesh.
    bool SetPath(const NavMeshPath& path);
    // Drops the destination and the path; the agent slows to a stop.
    void ResetPath();

    bool PathPending() const;
    bool HasPath() const;
    NavMeshPathStatus PathStatus() const;
    // The agent's current path from where it stands (the first corner) to its end. Corners beyond
    // an off-mesh link the agent is on start at the link's end.
    const NavMeshPath& Path() const;
    // Length of Path(): the sum of its corner-to-corner distances; 0 without a path.
    float RemainingDistance() const;
    // The corner the agent is heading for; its own position without a path.
    glm::vec3 SteeringTarget() const;
    glm::vec3 NextPosition() const;
    glm::vec3 Velocity() const;
    // A stopped agent slows down and stands, keeping its path.
    bool IsStopped() const { return _isStopped; }
    void SetIsStopped(bool stopped);
    bool IsOnNavMesh() const;
    // Moves the agent to the mesh point nearest `position` and drops its path. False when no mesh
    // is near; the agent is then off the mesh.
    bool Warp(const glm::vec3& position);

    bool IsOnOffMeshLink() const { return _link == LinkState::OnLink || _link == LinkState::Crossing; }
    const OffMeshLinkData& CurrentOffMeshLinkData() const { return _linkData; }
    // Puts an agent that is on a link (or heading for its start) at the link's end, where it walks
    // on along its path. Nothing when it is on no link.
    void CompleteOffMeshLink();

    // Navigation system side.
    int CrowdIndex() const { return _crowdIndex; }
    bool Place(NavMeshWorld& world);
    bool PlaceAt(NavMeshWorld& world, const glm::vec3& position);
    void Unplace(NavMeshWorld* world);
    void BeforeCrowdUpdate(NavMeshWorld& world, float deltaTime);
    void AfterCrowdUpdate(NavMeshWorld& world, float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class LinkState : uint8_t { None, Approaching, OnLink, Crossing };
    enum class Request : uint8_t { None, Destination, Path };

    NavMeshWorld* World() const;
    bool EnsurePlaced();
    dtCrowdAgentParams MakeParameters() const;
    float BrakingSpeed(const NavMeshWorld& world) const;
    void ApplyParameters(NavMeshWorld& world);
    void ApplyRequest(NavMeshWorld& world);
    void FollowTransform(NavMeshWorld& world);
    void TriggerLink(NavMeshWorld& world);
    void MoveOnLink(NavMeshWorld& world, float deltaTime);
    void FinishLink(NavMeshWorld& world);
    void CheckArrival();
    void WriteTransform(float deltaTime);
    void RefreshPath() const;
    void SetCorridor(NavMeshWorld& world, const NavMeshPath& path);
    bool PathFromHere(const NavMeshWorld& world, const glm::vec3& target, NavMeshPath& path) const;
    void MarkPathDirty() const { _pathDirty = true; }

    float _speed = 3.5f;
    float _angularSpeed = 120.0f;
    float _acceleration = 8.0f;
    float _stoppingDistance = 0.0f;
    bool _autoBraking = true;
    float _baseOffset = 0.0f;
    float _radius = 0.5f;
    float _height = 2.0f;
    bool _autoTraverseOffMeshLink = true;
    bool _updatePosition = true;
    bool _updateRotation = true;

    bool _isStopped = false;
    bool _placementFailed = false;
    bool _arrived = false;
    bool _hasTarget = false;
    bool _parametersDirty = true;
    int _crowdIndex = -1;
    Request _request = Request::None;
    glm::vec3 _destination{0.0f};
    NavMeshPath _requestedPath;
    glm::vec3 _writtenPosition{0.0f};
    glm::vec3 _position{0.0f};  // On the mesh, without the base offset.
    glm::vec3 _linkVelocity{0.0f};
    float _appliedMaxSpeed = 0.0f;
    NavMeshPathStatus _status = NavMeshPathStatus::PathInvalid;

    LinkState _link = LinkState::None;
    OffMeshLinkData _linkData;

    mutable NavMeshPath _path;
    mutable bool _pathDirty = true;
};

}  // namespace engine
