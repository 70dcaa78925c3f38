/*
 * Moves an object over the navigation mesh as one agent of Detour's crowd. Calls that set a
 * destination or path only record a request; BeforeCrowdUpdate turns it into the agent's corridor,
 * the crowd then steers, and AfterCrowdUpdate copies the result to the Transform. Both must run
 * around each crowd update, in that order. Off-mesh links are taken out of the crowd's hands:
 * TriggerLink starts one, MoveOnLink advances it and FinishLink gives the agent back. _crowdIndex
 * is negative while the agent is not placed, and _position is the point on the mesh, without the
 * base offset.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {
namespace {

// An agent this close to the end of its path has arrived even with no stopping distance: Detour
// slows agents down near their goal, so they would otherwise creep towards it for ever.
constexpr float ARRIVAL_EPSILON = 0.05f;
// Detour's crowd takes links within 2.25 radii; the agent takes them over a little earlier.
constexpr float LINK_TRIGGER_RADII = 2.5f;
// Below this ground speed the heading stays as it is, since a velocity near zero gives no steady
// direction to turn to.
constexpr float TURN_MIN_SPEED = 0.1f;
constexpr glm::vec3 UP{0.0f, 1.0f, 0.0f};

glm::vec3 ToVec(const float* v) {
    return {v[0], v[1], v[2]};
}

void FromVec(float* out, const glm::vec3& v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

// Returns true once the target is reached, and then lands on it exactly, so that repeated steps
// leave no rounding error. With 5 units to go and a step of 2, the position advances by 2 / 5 of
// the offset. The small distance test also keeps the division below away from zero.
bool MoveTowards(glm::vec3& position, const glm::vec3& target, float step) {
    const glm::vec3 offset = target - position;
    const float distance = glm::length(offset);
    if (distance <= step || distance < 1e-4f) {
        position = target;
        return true;
    }
    position += offset * (step / distance);
    return false;
}

// Whether the first link on the corridor has an end within `reach` of `position` (across the
// ground). The corner the corridor turns at to take a link is one of the link's two ends, and
// the corners stop at the first link: without such an end, finding the corners (a string pull
// along the corridor) cannot show a link to take, and is skipped.
bool LinkEndWithin(const dtNavMesh& mesh, const dtPathCorridor& corridor, const float* position, float reach) {
    const dtPolyRef* path = corridor.getPath();
    for (int i = 0; i < corridor.getPathCount(); ++i) {
        const dtMeshTile* tile = nullptr;
        const dtPoly* polygon = nullptr;
        if (dtStatusFailed(mesh.getTileAndPolyByRef(path[i], &tile, &polygon))) {
            return true;  // A tile rebuilt under the corridor: let the corners tell.
        }
        if (polygon->getType() != DT_POLYTYPE_OFFMESH_CONNECTION) {
            continue;
        }
        // An off-mesh connection polygon has two vertices, its ends; each index is scaled by 3
        // because the tile stores x, y, z in a row.
        const float* start = &tile->verts[polygon->verts[0] * 3];
        const float* end = &tile->verts[polygon->verts[1] * 3];
        return dtVdist2DSqr(position, start) < reach * reach || dtVdist2DSqr(position, end) < reach * reach;
    }
    return false;
}

}  // namespace

// Like the other setters, this only marks the parameters dirty; the crowd gets them at the next
// BeforeCrowdUpdate, so setters may be called before the agent is placed.
void NavMeshAgent::SetSpeed(float speed) {
    _speed = speed;
    _parametersDirty = true;
}

void NavMeshAgent::SetAcceleration(float acceleration) {
    _acceleration = acceleration;
    _parametersDirty = true;
}

void NavMeshAgent::SetRadius(float radius) {
    _radius = radius;
    _parametersDirty = true;
}

void NavMeshAgent::SetHeight(float height) {
    _height = height;
    _parametersDirty = true;
}

// Stopping keeps the corridor and the target: BrakingSpeed gives 0 while the flag is set, and
// walking resumes along the same path when it is cleared.
void NavMeshAgent::SetIsStopped(bool stopped) {
    _isStopped = stopped;
    _parametersDirty = true;
}

// Null when there is no navigation system or it has no world yet, so callers test it before use.
NavMeshWorld* NavMeshAgent::World() const {
    NavigationSystem* system = GetEngine().System<NavigationSystem>();
    return system != nullptr ? system->World() : nullptr;
}

// Places the agent on demand, so that a destination can be set before the first navigation step. A
// placement that failed is not tried again here, which also keeps its warning from repeating on
// each call; OnEnable, Unplace and a successful PlaceAt clear that mark.
bool NavMeshAgent::EnsurePlaced() {
    NavigationSystem* system = GetEngine().System<NavigationSystem>();
    if (system == nullptr || !IsActiveAndEnabled() || !system->EnsureMesh()) {
        return false;
    }
    if (_crowdIndex < 0 && !_placementFailed) {
        Place(*system->World());
    }
    return IsOnNavMesh();
}

bool NavMeshAgent::Place(NavMeshWorld& world) {
    if (_crowdIndex >= 0 || !IsActiveAndEnabled()) {
        return _crowdIndex >= 0;
    }
    return PlaceAt(world, GetTransform().Position() - UP * _baseOffset);
}

// Snaps the position to the nearest polygon within the query extents and starts with a clean
// state: no target, request or link. The object stands _baseOffset above the mesh point: with an
// offset of 1 and the mesh at height 0, it is put at height 1.
bool NavMeshAgent::PlaceAt(NavMeshWorld& world, const glm::vec3& position) {
    uint32_t polygon = 0;
    glm::vec3 nearest{0.0f};
    if (!world.FindNearest(position, world.QueryExtents(), polygon, nearest)) {
        Log::Warning("NavMeshAgent on '{}' is not close enough to the navigation mesh to be placed", Name());
        _placementFailed = true;
        return false;
    }
    float point[3];
    FromVec(point, nearest);
    const dtCrowdAgentParams parameters = MakeParameters();
    _crowdIndex = world.Crowd().addAgent(point, &parameters);
    if (_crowdIndex < 0) {
        Log::Warning("NavMeshAgent on '{}' is not placed: the navigation mesh takes {} agents at most", Name(),
                     GetEngine().System<NavigationSystem>() ? GetEngine().System<NavigationSystem>()->Settings().maxAgents : 0);
        _placementFailed = true;
        return false;
    }
    _placementFailed = false;
    // The agent was added with whatever _appliedMaxSpeed held before; this makes the next
    // BeforeCrowdUpdate work out the proper limit.
    _parametersDirty = true;
    _arrived = false;
    _hasTarget = false;
    _request = Request::None;
    _link = LinkState::None;
    _linkData = OffMeshLinkData{};
    _position = nearest;
    if (_updatePosition) {
        GetTransform().SetPosition(nearest + UP * _baseOffset);
    }
    // Read even when the position is not written, so that FollowTransform has a starting point to
    // compare with.
    _writtenPosition = GetTransform().Position();
    MarkPathDirty();
    return true;
}

// With a null world only the agent's own state is reset, as there is no crowd to remove it from.
// The index must go back to -1 in either case, or later calls would address a crowd slot that is
// no longer this agent's.
void NavMeshAgent::Unplace(NavMeshWorld* world) {
    if (world != nullptr && _crowdIndex >= 0) {
        world->Crowd().removeAgent(_crowdIndex);
    }
    _crowdIndex = -1;
    _placementFailed = false;
    _hasTarget = false;
    _request = Request::None;
    _link = LinkState::None;
    _linkData = OffMeshLinkData{};
    MarkPathDirty();
}

dtCrowdAgentParams NavMeshAgent::MakeParameters() const {
    dtCrowdAgentParams parameters{};
    parameters.radius = _radius;
    parameters.height = _height;
    parameters.maxAcceleration = std::max(0.0f, _acceleration);
    // The limit from BrakingSpeed, not _speed itself, so that each update of the parameters keeps
    // the braking in force.
    parameters.maxSpeed = _appliedMaxSpeed;
    // Both ranges grow with the agent: a radius of 0.5 looks 6 units around for neighbours and
    // walls, and 15 units ahead to shorten the path.
    parameters.collisionQueryRange = _radius * 12.0f;
    parameters.pathOptimizationRange = _radius * 30.0f;
    parameters.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                             DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    parameters.obstacleAvoidanceType = 0;
    parameters.separationWeight = 2.0f;
    // Must stay the filter that FollowTransform and TriggerLink fetch with getFilter(0), so that
    // the crowd and the agent agree on what can be walked.
    parameters.queryFilterType = 0;
    parameters.userData = const_cast<NavMeshAgent*>(this);
    return parameters;
}

float NavMeshAgent::BrakingSpeed(const NavMeshWorld& world) const {
    const float speed = std::max(0.0f, _speed);
    if (_isStopped || _arrived) {
        return 0.0f;
    }
    if (!_autoBraking || !_hasTarget || _crowdIndex < 0) {
        return speed;
    }
    // Slow down so as to stand still at the stopping distance: v = sqrt(2 a d) over what is left.
    const dtCrowdAgent* agent = const_cast<NavMeshWorld&>(world).Crowd().getAgent(_crowdIndex);
    // The crowd keeps only the next few corners. Unless the last of them is the end of the path,
    // the distance left is unknown and longer than the corners show, so there is no braking yet.
    if (agent->ncorners == 0 || (agent->cornerFlags[agent->ncorners - 1] & DT_STRAIGHTPATH_END) == 0) {
        return speed;
    }
    float remaining = 0.0f;
    glm::vec3 from = _position;
    for (int i = 0; i < agent->ncorners; ++i) {
        const glm::vec3 corner = ToVec(&agent->cornerVerts[i * 3]);
        remaining += glm::distance(from, corner);
        from = corner;
    }
    // With an acceleration of 8, a stopping distance of 1 and 2 units remaining, 1 unit is left
    // and the limit is sqrt(2 * 8 * 1) = 4. Within the stopping distance it is 0.
    const float left = std::max(0.0f, remaining - _stoppingDistance);
    return std::min(speed, std::sqrt(2.0f * std::max(0.0f, _acceleration) * left));
}

void NavMeshAgent::ApplyParameters(NavMeshWorld& world) {
    if (_crowdIndex < 0) {
        return;
    }
    // Must come before MakeParameters, which reads _appliedMaxSpeed.
    _appliedMaxSpeed = BrakingSpeed(world);
    const dtCrowdAgentParams parameters = MakeParameters();
    world.Crowd().updateAgentParameters(_crowdIndex, &parameters);
    _parametersDirty = false;
}

// True means that the request was taken, not that a path exists: the search runs at the next
// BeforeCrowdUpdate, and its outcome shows in PathStatus. A newer request replaces one still
// waiting.
bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    if (!EnsurePlaced()) {
        return false;
    }
    _destination = target;
    _request = Request::Destination;
    MarkPathDirty();
    return true;
}

// Only answers the question: the agent's own path and destination stay as they are. It may place
// the agent first, since the search starts from the polygon it stands on.
bool NavMeshAgent::CalculatePath(const glm::vec3& target, NavMeshPath& path) {
    if (!EnsurePlaced()) {
        path.ClearCorners();
        return false;
    }
    return PathFromHere(*World(), target, path);
}

bool NavMeshAgent::SetPath(const NavMeshPath& path) {
    // The polygons must not be empty because SetCorridor takes the last one as the target.
    if (path.Status() == NavMeshPathStatus::PathInvalid || path._polygons.empty() || !EnsurePlaced()) {
        return false;
    }
    _requestedPath = path;
    _destination = path._end;
    _request = Request::Path;
    MarkPathDirty();
    return true;
}

void NavMeshAgent::ResetPath() {
    _request = Request::None;
    _hasTarget = false;
    if (NavMeshWorld* world = World(); world != nullptr && _crowdIndex >= 0) {
        world->Crowd().resetMoveTarget(_crowdIndex);
    }
    MarkPathDirty();
}

bool NavMeshAgent::PathPending() const {
    // A destination waits for the next navigation step; an assigned path is there at once.
    if (_request == Request::Destination) {
        return true;
    }
    if (_request == Request::Path) {
        return false;
    }
    const NavMeshWorld* world = World();
    if (world == nullptr || _crowdIndex < 0 || !_hasTarget) {
        return false;
    }
    const unsigned char state = const_cast<NavMeshWorld*>(world)->Crowd().getAgent(_crowdIndex)->targetState;
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavMeshAgent::HasPath() const {
    return _crowdIndex >= 0 && _hasTarget && PathStatus() != NavMeshPathStatus::PathInvalid;
}

// While an assigned path waits to be applied, its own status counts. After that the crowd's target
// state decides, joined with the status of the search: a corridor that is valid but stops short of
// the goal is reported as partial.
NavMeshPathStatus NavMeshAgent::PathStatus() const {
    if (_request == Request::Path) {
        return _requestedPath.Status();
    }
    NavMeshWorld* world = World();
    if (world == nullptr || _crowdIndex < 0 || !_hasTarget) {
        return NavMeshPathStatus::PathInvalid;
    }
    const dtCrowdAgent* agent = world->Crowd().getAgent(_crowdIndex);
    switch (agent->targetState) {
        case DT_CROWDAGENT_TARGET_VALID:
            return agent->partial || _status == NavMeshPathStatus::PathPartial ? NavMeshPathStatus::PathPartial
                                                                               : NavMeshPathStatus::PathComplete;
        case DT_CROWDAGENT_TARGET_FAILED:
        case DT_CROWDAGENT_TARGET_NONE:
            return NavMeshPathStatus::PathInvalid;
        // The crowd is still planning, so the status of the last search stands in until it
        // settles.
        default:
            return _status;
    }
}

// The corners are worked out only when asked for and then kept until the path is marked dirty, so
// several queries in one step cost one string pull. The reference is to a member whose corners
// change with the next refresh.
const NavMeshPath& NavMeshAgent::Path() const {
    if (_request == Request::Path) {
        return _requestedPath;
    }
    if (_pathDirty) {
        RefreshPath();
    }
    return _path;
}

void NavMeshAgent::RefreshPath() const {
    _pathDirty = false;
    _path._corners.clear();
    _path._status = PathStatus();
    NavMeshWorld* world = World();
    if (world == nullptr || _crowdIndex < 0 || !_hasTarget) {
        return;
    }
    const dtCrowdAgent* agent = world->Crowd().getAgent(_crowdIndex);
    const dtPathCorridor& corridor = agent->corridor;
    const std::span<const uint32_t> polygons(corridor.getPath(), static_cast<size_t>(corridor.getPathCount()));
    world->StraightPath(ToVec(corridor.getPos()), ToVec(corridor.getTarget()), polygons, _path._corners);
    // On a link the corridor already starts beyond it; the path still starts where the agent is.
    if (_link != LinkState::None || _path._corners.empty() || _path._corners.front() != _position) {
        _path._corners.insert(_path._corners.begin(), _position);
    }
}

float NavMeshAgent::RemainingDistance() const {
    return Path().Length();
}

// On the way to a link this is the link's start, and from then on its end. Otherwise it is the
// next corner, or the agent's own position when there is nothing to steer to.
glm::vec3 NavMeshAgent::SteeringTarget() const {
    NavMeshWorld* world = World();
    if (world != nullptr && _crowdIndex >= 0) {
        if (_link == LinkState::Approaching) {
            return _linkData.startPosition;
        }
        if (_link != LinkState::None) {
            return _linkData.endPosition;
        }
        const dtCrowdAgent* agent = world->Crowd().getAgent(_crowdIndex);
        if (_hasTarget && agent->ncorners > 0) {
            return ToVec(agent->cornerVerts);
        }
    }
    return _position;
}

glm::vec3 NavMeshAgent::NextPosition() const {
    return _position + UP * _baseOffset;
}

glm::vec3 NavMeshAgent::Velocity() const {
    NavMeshWorld* world = World();
    if (world == nullptr || _crowdIndex < 0) {
        return glm::vec3(0.0f);
    }
    // TriggerLink zeroes the crowd's velocity for the length of the link, so the speed measured by
    // MoveOnLink is used instead.
    if (_link != LinkState::None) {
        return _linkVelocity;
    }
    return ToVec(world->Crowd().getAgent(_crowdIndex)->vel);
}

bool NavMeshAgent::IsOnNavMesh() const {
    NavMeshWorld* world = World();
    return world != nullptr && _crowdIndex >= 0 &&
           world->Crowd().getAgent(_crowdIndex)->state != DT_CROWDAGENT_STATE_INVALID;
}

// Leaves the crowd and joins it again, so the target, any request and a link under way are
// dropped. If no mesh is near the new position, the agent ends up unplaced, not back where it was.
bool NavMeshAgent::Warp(const glm::vec3& position) {
    NavigationSystem* system = GetEngine().System<NavigationSystem>();
    if (system == nullptr || !IsActiveAndEnabled() || !system->EnsureMesh()) {
        return false;
    }
    Unplace(system->World());
    return PlaceAt(*system->World(), position);
}

// Ends the link from whichever stage it has reached and puts the agent at the far end. When links
// are not crossed automatically, this is what releases an agent waiting in OnLink.
void NavMeshAgent::CompleteOffMeshLink() {
    if (NavMeshWorld* world = World(); world != nullptr && _link != LinkState::None) {
        FinishLink(*world);
    }
}

void NavMeshAgent::OnEnable() {
    _placementFailed = false;
    if (NavigationSystem* system = GetEngine().System<NavigationSystem>()) {
        system->AddAgent(*this);
        if (NavMeshWorld* world = system->World()) {
            Place(*world);
        }
    }
}

void NavMeshAgent::OnDisable() {
    if (NavigationSystem* system = GetEngine().System<NavigationSystem>()) {
        system->RemoveAgent(*this);
    }
}

void NavMeshAgent::BeforeCrowdUpdate(NavMeshWorld& world, float deltaTime) {
    (void)deltaTime;
    if (_crowdIndex < 0) {
        return;
    }
    // The braking limit changes with the distance left, so it is compared at each step, and the
    // crowd is updated only when it differs.
    if (_parametersDirty || BrakingSpeed(world) != _appliedMaxSpeed) {
        ApplyParameters(world);
    }
    // A request made on a link stays in _request until the link is finished; replacing the
    // corridor in the middle of a crossing would conflict with the link's end position.
    if (_link != LinkState::None) {
        return;
    }
    // The order matters: the path must start from where an outside move left the agent, and the
    // link test must see the corridor just set, before the crowd update reaches the link on its
    // own.
    FollowTransform(world);
    ApplyRequest(world);
    TriggerLink(world);
}

void NavMeshAgent::FollowTransform(NavMeshWorld& world) {
    const glm::vec3 current = GetTransform().Position();
    if (!_updatePosition || current == _writtenPosition) {
        return;
    }
    // Something else moved the object (root motion, a script): the agent follows over the mesh.
    dtCrowdAgent* agent = world.Crowd().getEditableAgent(_crowdIndex);
    float target[3];
    FromVec(target, current - UP * _baseOffset);
    // The move is constrained to the mesh, so the corridor may end up short of the requested
    // point; its position, not the request, becomes the agent's.
    agent->corridor.movePosition(target, &world.Query(), world.Crowd().getFilter(0));
    dtVcopy(agent->npos, agent->corridor.getPos());
    _position = ToVec(agent->npos);
    _writtenPosition = current;
}

bool NavMeshAgent::PathFromHere(const NavMeshWorld& world, const glm::vec3& target, NavMeshPath& path) const {
    // From the polygon the agent stands on, so that the path can become its corridor as it is.
    const dtPolyRef polygon = const_cast<NavMeshWorld&>(world).Crowd().getAgent(_crowdIndex)->corridor.getFirstPoly();
    return world.CalculatePathFrom(polygon, _position, target, path);
}

void NavMeshAgent::SetCorridor(NavMeshWorld& world, const NavMeshPath& path) {
    dtCrowdAgent* agent = world.Crowd().getEditableAgent(_crowdIndex);
    // The agent may have moved on since the path was found: start it where the agent stands now.
    const auto here = std::find(path._polygons.begin(), path._polygons.end(), agent->corridor.getFirstPoly());
    float end[3];
    FromVec(end, path._end);
    if (here == path._polygons.end()) {
        // The path does not pass where the agent stands: let the crowd plan from here.
        world.Crowd().requestMoveTarget(_crowdIndex, path._polygons.back(), end);
    } else {
        // Polygons already passed are dropped: for a path A, B, C, D with the agent on B, the
        // corridor becomes B, C, D and count is 3.
        const int count = static_cast<int>(path._polygons.end() - here);
        agent->corridor.setCorridor(end, &*here, count);
        // These fields put the crowd's agent in the state of a finished request, so that it
        // follows this corridor as it is and does not queue a search of its own.
        agent->targetRef = path._polygons.back();
        dtVcopy(agent->targetPos, end);
        agent->targetState = DT_CROWDAGENT_TARGET_VALID;
        agent->targetReplan = false;
        agent->targetReplanTime = 0.0f;
        agent->targetPathqRef = DT_PATHQ_INVALID;
        agent->partial = path.Status() == NavMeshPathStatus::PathPartial;
    }
    _status = path.Status();
    _hasTarget = true;
    // BrakingSpeed returns 0 while _arrived is set, so the flag is cleared first and the limit
    // applied at once, ahead of the coming crowd update.
    if (_arrived) {
        _arrived = false;
        ApplyParameters(world);
    }
}

void NavMeshAgent::ApplyRequest(NavMeshWorld& world) {
    const Request request = _request;
    // Cleared before the request is handled, since PathStatus and Path answer from _requestedPath
    // for as long as a path request is pending.
    _request = Request::None;
    if (request == Request::Destination) {
        if (PathFromHere(world, _destination, _requestedPath)) {
            SetCorridor(world, _requestedPath);
        } else {
            world.Crowd().resetMoveTarget(_crowdIndex);
            // Set after resetMoveTarget, which would otherwise leave the state at NONE. The agent
            // keeps _hasTarget, but PathStatus reports the path as invalid.
            world.Crowd().getEditableAgent(_crowdIndex)->targetState = DT_CROWDAGENT_TARGET_FAILED;
            _status = NavMeshPathStatus::PathInvalid;
            _hasTarget = true;
        }
    } else if (request == Request::Path) {
        SetCorridor(world, _requestedPath);
    }
}

void NavMeshAgent::TriggerLink(NavMeshWorld& world) {
    dtCrowdAgent* agent = world.Crowd().getEditableAgent(_crowdIndex);
    if (agent->state != DT_CROWDAGENT_STATE_WALKING || agent->targetState != DT_CROWDAGENT_TARGET_VALID) {
        return;
    }
    // With a radius of 0.5 the link is taken within 1.25 units, before the crowd's own 1.125. The
    // distances here are compared squared and across the ground only.
    const float trigger = _radius * LINK_TRIGGER_RADII;
    if (!LinkEndWithin(world.Mesh(), agent->corridor, agent->npos, trigger)) {
        return;
    }
    float corners[DT_CROWDAGENT_MAX_CORNERS * 3];
    unsigned char flags[DT_CROWDAGENT_MAX_CORNERS];
    dtPolyRef polygons[DT_CROWDAGENT_MAX_CORNERS];
    const int count = agent->corridor.findCorners(corners, flags, polygons, DT_CROWDAGENT_MAX_CORNERS,
                                                  &world.Query(), world.Crowd().getFilter(0));
    if (count == 0 || (flags[count - 1] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) == 0) {
        return;
    }
    if (dtVdist2DSqr(agent->npos, &corners[(count - 1) * 3]) >= trigger * trigger) {
        return;
    }
    dtPolyRef references[2];
    float start[3];
    float end[3];
    // This also moves the corridor past the link, so the agent is on its far side as far as the
    // path is concerned. It fills in the polygon before the link and then the link itself, which
    // is why references[1] is used below.
    if (!agent->corridor.moveOverOffmeshConnection(polygons[count - 1], references, start, end, &world.Query())) {
        return;
    }
    // The crowd does not steer or move an agent in this state, so MoveOnLink is free to set its
    // position. Corners, neighbours and velocities are cleared so that nothing from before the
    // link carries over.
    agent->state = DT_CROWDAGENT_STATE_OFFMESH;
    agent->ncorners = 0;
    agent->nneis = 0;
    dtVset(agent->vel, 0, 0, 0);
    dtVset(agent->dvel, 0, 0, 0);
    dtVset(agent->nvel, 0, 0, 0);
    _linkData.valid = true;
    _linkData.startPosition = ToVec(start);
    _linkData.endPosition = ToVec(end);
    _linkData.area = world.PolygonArea(references[1]);
    NavigationSystem* system = GetEngine().System<NavigationSystem>();
    _linkData.owner.Reset(system != nullptr ? system->FindLink(world.LinkIdOf(references[1])) : nullptr);
    _link = LinkState::Approaching;
}

// The tests follow one another instead of excluding each other, so a single call can arrive at the
// start, begin crossing and even finish. Without automatic crossing the agent stays in OnLink
// until CompleteOffMeshLink is called.
void NavMeshAgent::MoveOnLink(NavMeshWorld& world, float deltaTime) {
    const float step = std::max(0.0f, _speed) * deltaTime;
    const glm::vec3 before = _position;
    if (_link == LinkState::Approaching && MoveTowards(_position, _linkData.startPosition, step)) {
        _link = LinkState::OnLink;
    }
    if (_link == LinkState::OnLink && _autoTraverseOffMeshLink) {
        _link = LinkState::Crossing;
    }
    if (_link == LinkState::Crossing && MoveTowards(_position, _linkData.endPosition, step)) {
        FinishLink(world);
        // FinishLink has already set the crowd position and cleared the link velocity, so the
        // lines below must not run.
        return;
    }
    _linkVelocity = deltaTime > 0.0f ? (_position - before) / deltaTime : glm::vec3(0.0f);
    dtVcopy(world.Crowd().getEditableAgent(_crowdIndex)->npos, &_position.x);
}

void NavMeshAgent::FinishLink(NavMeshWorld& world) {
    dtCrowdAgent* agent = world.Crowd().getEditableAgent(_crowdIndex);
    _position = _linkData.endPosition;
    FromVec(agent->npos, _position);
    dtVset(agent->vel, 0, 0, 0);
    // The corridor already begins beyond the link, so walking goes on from the end position,
    // starting at rest.
    agent->state = DT_CROWDAGENT_STATE_WALKING;
    _link = LinkState::None;
    _linkData = OffMeshLinkData{};
    _linkVelocity = glm::vec3(0.0f);
    if (_updatePosition) {
        GetTransform().SetPosition(_position + UP * _baseOffset);
        _writtenPosition = GetTransform().Position();
    }
    MarkPathDirty();
}

void NavMeshAgent::AfterCrowdUpdate(NavMeshWorld& world, float deltaTime) {
    if (_crowdIndex < 0) {
        return;
    }
    MarkPathDirty();
    if (_link != LinkState::None) {
        // While waiting on a link the game moves the object itself.
        const bool moving = _link == LinkState::Approaching || _link == LinkState::Crossing;
        MoveOnLink(world, deltaTime);
        // The stage was read before MoveOnLink, so the step that reaches the start of the link is
        // still written. A link that has just finished is left out, because FinishLink wrote the
        // transform itself.
        if (moving && _link != LinkState::None) {
            WriteTransform(deltaTime);
        }
        return;
    }
    _position = ToVec(world.Crowd().getAgent(_crowdIndex)->npos);
    // Comes before the dirty test so that an arrival found now sets the speed limit to 0 in this
    // same step.
    CheckArrival();
    if (_parametersDirty) {
        ApplyParameters(world);
    }
    WriteTransform(deltaTime);
}

// Measures along the corners from the position after the crowd update, and only when they reach
// the end of the path. Once set, _arrived holds until a new corridor or placement clears it, so an
// agent pushed away from its goal does not set off again.
void NavMeshAgent::CheckArrival() {
    if (!_hasTarget || _arrived) {
        return;
    }
    const dtCrowdAgent* agent = World()->Crowd().getAgent(_crowdIndex);
    if (agent->targetState != DT_CROWDAGENT_TARGET_VALID || agent->ncorners == 0 ||
        (agent->cornerFlags[agent->ncorners - 1] & DT_STRAIGHTPATH_END) == 0) {
        return;
    }
    float remaining = 0.0f;
    glm::vec3 from = _position;
    for (int i = 0; i < agent->ncorners; ++i) {
        const glm::vec3 corner = ToVec(&agent->cornerVerts[i * 3]);
        remaining += glm::distance(from, corner);
        from = corner;
    }
    if (remaining <= std::max(_stoppingDistance, ARRIVAL_EPSILON)) {
        _arrived = true;
        _parametersDirty = true;
    }
}

void NavMeshAgent::WriteTransform(float deltaTime) {
    Transform& transform = GetTransform();
    if (_updatePosition) {
        const glm::vec3 position = _position + UP * _baseOffset;
        // The second test catches an object moved by something else during the step, even though
        // the agent itself stood still.
        if (position != _writtenPosition || transform.Position() != position) {
            transform.SetPosition(position);
            // Read back instead of copied: FollowTransform compares exactly, and any rounding
            // inside Transform would look like an outside move.
            _writtenPosition = transform.Position();
        }
    }
    const glm::vec3 velocity = Velocity();
    const float horizontalSpeed = std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z);
    if (!_updateRotation || horizontalSpeed < TURN_MIN_SPEED || deltaTime <= 0.0f) {
        return;
    }
    // Yaw is measured from +z towards +x: a velocity along +x gives 90 degrees.
    const float desired = glm::degrees(std::atan2(velocity.x, velocity.z));
    const float current = transform.EulerAngles().y;
    // Takes the shorter way round: from 170 to -170 the plain difference is -340, and the
    // remainder turns it into 20. The turn is then held to the angular speed, so 120 degrees per
    // second over 0.02 seconds allows 2.4. Pitch and roll are set to zero.
    const float difference = std::remainder(desired - current, 360.0f);
    const float limit = _angularSpeed * deltaTime;
    transform.SetRotation(Transform::FromEuler({0.0f, current + std::clamp(difference, -limit, limit), 0.0f}));
}

}  // namespace engine
