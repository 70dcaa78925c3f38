/*
 * Keeps one NavMeshWorld in step with the registered components and runs it once per navigation
 * step. Components only register themselves and set dirty flags; the work waits for EnsureMesh,
 * which the step and the path queries call first and which either replaces the world from the
 * first surface or resends the links. The step then carves obstacles and updates the crowd between
 * two calls to every agent. Obstacle handles belong to the current world, so they are reset before
 * it is destroyed.
 */
#include "engine/navigation/NavigationSystem.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <recastnavigation/DetourCrowd.h>

#include "engine/core/DebugDraw.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshDebugDraw.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/navigation/OffMeshLink.h"

namespace engine {
namespace {

// Changes whenever the built data would come out differently for the same input.
constexpr uint64_t FORMAT_SEED = 0x51'55'49'56'45'52'4e'31ull;
// A starting capacity, not a limit: the registries grow past it.
constexpr size_t REGISTRY_RESERVE = 256;
// A carved obstacle turned further than this about the vertical is carved again.
constexpr float TURN_THRESHOLD_DEGREES = 2.0f;

// Pads to 16 digits, so 255 becomes 00000000000000ff.
std::string HashText(uint64_t hash) {
    return fmt::format("{:016x}", hash);
}

}  // namespace

NavigationSystem::NavigationSystem(Engine& engine) : _engine(engine) {
    _surfaces.reserve(8);
    _links.reserve(NavMeshWorld::MAX_LINKS);
    _obstacles.reserve(REGISTRY_RESERVE);
    _agents.reserve(REGISTRY_RESERVE);
    _engine.AddSystem(*this);
}

NavigationSystem::~NavigationSystem() {
    DropWorld();
    _engine.RemoveSystem(*this);
}

// The flags are cleared before the work, so a failed build is not repeated on every step but waits
// for the next change that sets _meshDirty. A full build collects the links itself, which is why
// it clears _linksDirty too.
bool NavigationSystem::EnsureMesh() {
    if (_meshDirty) {
        _meshDirty = false;
        _linksDirty = false;
        DropWorld();
        // BuildWorld can fail after it has assigned _world, when Init refuses the data; the second
        // DropWorld keeps such a world from being used.
        if (!_surfaces.empty() && !BuildWorld(*_surfaces.front())) {
            DropWorld();
        }
    }
    if (_world && _linksDirty) {
        _linksDirty = false;
        ApplyLinks();
    }
    return _world != nullptr;
}

// Obstacles must be marked dirty here: CarveObstacle sees movement only on a carved obstacle, so
// one standing still would otherwise be missing from the next world.
void NavigationSystem::DropWorld() {
    if (!_world) {
        return;
    }
    for (NavMeshAgent* agent : _agents) {
        agent->Unplace(nullptr);
    }
    for (NavMeshObstacle* obstacle : _obstacles) {
        obstacle->_carved = 0;
        obstacle->_dirty = true;
    }
    _world.reset();
}

// The settings are copied and sanitized before anything reads them, since the cache hash, the
// build, the link radius and the obstacle margin must all use the same values. The copy stays in
// force until the next build.
bool NavigationSystem::BuildWorld(NavMeshSurface& surface) {
    const Scene& scene = surface.GetGameObject().GetScene();
    _settings = surface.Settings();
    _settings.Sanitize(surface.Name());
    NavMeshData data;
    if (!LoadOrBuild(surface, data)) {
        return false;
    }
    std::vector<NavMeshWorld::Link> links;
    for (OffMeshLink* link : _links) {
        if (link->IsLive()) {
            // The ends may lie two agent radii from the mesh: a radius of 0.5 allows 1.0.
            // ApplyLinks must use the same filter and radius, or links would change their
            // behaviour after the first update.
            links.push_back({link->StartPosition(), link->EndPosition(), _settings.agentRadius * 2.0f, link->Area(),
                             link->BiDirectional(), link->LinkId()});
        }
    }
    _world = std::make_unique<NavMeshWorld>();
    std::string error;
    // The largest agent radius passed is four times the surface's own, so 0.5 gives 2.0.
    if (!_world->Init(data, links, _settings.maxObstacles, _settings.maxAgents, _settings.agentRadius * 4.0f, error)) {
        Log::Error("Navigation mesh of scene '{}' ({}): {}", scene.Name(), surface.Name(), error);
        return false;
    }
    _lastBuild.tiles = _world->TileCount();
    _lastBuild.polygons = _world->PolygonCount();
    Trace::Event("Navigation", "MeshReady")
        .Field("scene", scene.Name())
        .Field("cached", _lastBuild.fromCache)
        .Field("hash", HashText(_lastBuild.hash))
        .Field("triangles", _lastBuild.triangles)
        .Field("tiles", _lastBuild.tiles)
        .Field("polygons", _lastBuild.polygons);
    // Placing comes last, so that agents are handed only a world whose Init succeeded.
    for (NavMeshAgent* agent : _agents) {
        agent->Place(*_world);
    }
    return true;
}

// The geometry is collected even when a cache file exists, because only its hash tells whether the
// file still fits. The hash runs from FORMAT_SEED through the settings to the geometry, so a
// change in any of them leads to a rebuild.
bool NavigationSystem::LoadOrBuild(NavMeshSurface& surface, NavMeshData& data) {
    const Scene& scene = surface.GetGameObject().GetScene();
    NavGeometry geometry;
    surface.CollectGeometry(geometry);
    // Clears the figures of the previous build; BuildWorld fills in tiles and polygons once Init
    // has succeeded.
    _lastBuild = BuildInfo{};
    _lastBuild.triangles = geometry.TriangleCount();
    _lastBuild.hash = geometry.Hash(_settings.Hash(FORMAT_SEED));
    const std::filesystem::path cacheFile = CacheFileFor(scene);
    _lastBuild.cacheFile = cacheFile.string();
    if (!cacheFile.empty()) {
        std::string reason;
        std::error_code status;
        // A readable file with another hash is merely out of date and is replaced without a
        // message. The warning is for a file that exists but cannot be read; a missing one is
        // normal on the first run.
        if (data.ReadFile(cacheFile, reason)) {
            if (data.hash == _lastBuild.hash) {
                _lastBuild.fromCache = true;
                return true;
            }
        } else if (std::filesystem::exists(cacheFile, status)) {
            Log::Warning("Navigation mesh cache {} is refused ({}); rebuilding it", cacheFile.string(), reason);
        }
    }
    std::string error;
    if (!NavMeshBuilder::Build(geometry, _settings, data, error)) {
        Log::Error("Navigation mesh of scene '{}' ({}): {}", scene.Name(), surface.Name(), error);
        return false;
    }
    // Stored with the data so that the next load can compare it. A failed write costs only a
    // rebuild next time; the mesh in memory is still used.
    data.hash = _lastBuild.hash;
    if (!cacheFile.empty() && !data.WriteFile(cacheFile, error)) {
        Log::Warning("Navigation mesh of scene '{}' is not cached: {}", scene.Name(), error);
    }
    return true;
}

// An empty result means no caching. With a cache folder "cache", the scene "levels/a.scene" gives
// "cache/levels/a.navmesh".
std::filesystem::path NavigationSystem::CacheFileFor(const Scene& scene) const {
    if (_cacheFolder.empty()) {
        return {};
    }
    std::string name = scene.Path().empty() ? scene.Name() : scene.Path();
    // Scene paths made by code ("test:scene") become plain file names.
    for (char& character : name) {
        // The cast is needed because std::isalnum is undefined for negative values, which bytes
        // outside ASCII can have where char is signed.
        const bool plain = std::isalnum(static_cast<unsigned char>(character)) || character == '/' ||
                           character == '.' || character == '-' || character == '_';
        if (!plain) {
            character = '_';
        }
    }
    std::filesystem::path relative(name);
    relative.replace_extension(NavMeshData::FILE_EXTENSION);
    // Appending an absolute path would replace the cache folder, so relative_path drops a leading
    // slash first.
    return _cacheFolder / relative.relative_path();
}

// Sends the full list, as SetLinks replaces what was there. Needs a world, which EnsureMesh
// checks.
void NavigationSystem::ApplyLinks() {
    std::vector<NavMeshWorld::Link> links;
    for (OffMeshLink* link : _links) {
        if (link->IsLive()) {
            links.push_back({link->StartPosition(), link->EndPosition(), _settings.agentRadius * 2.0f, link->Area(),
                             link->BiDirectional(), link->LinkId()});
        }
    }
    _world->SetLinks(links);
}

bool NavigationSystem::CalculatePath(const glm::vec3& from, const glm::vec3& to, NavMeshPath& path) {
    if (!EnsureMesh()) {
        path.ClearCorners();
        return false;
    }
    return _world->CalculatePath(from, to, path);
}

bool NavigationSystem::SamplePosition(const glm::vec3& point, float maxDistance, glm::vec3& hit) {
    uint32_t polygon = 0;
    // The query box finds polygons by their bounds; the nearest point itself may lie further.
    return EnsureMesh() && _world->FindNearest(point, glm::vec3(maxDistance), polygon, hit) &&
           glm::distance(point, hit) <= maxDistance;
}

// Ids are not handed on to other links, so the id of a removed link gives null rather than a
// different link.
OffMeshLink* NavigationSystem::FindLink(uint32_t linkId) const {
    for (OffMeshLink* link : _links) {
        if (link->LinkId() == linkId) {
            return link;
        }
    }
    return nullptr;
}

// Obstacles go first so that the crowd moves on the updated mesh. With a zero delta time the crowd
// stands still, but obstacles are still carved and agents still get both calls.
void NavigationSystem::NavigationStep() {
    if (!EnsureMesh()) {
        return;
    }
    SyncObstacles();
    const float deltaTime = _engine.GetTime().DeltaTime();
    for (NavMeshAgent* agent : _agents) {
        agent->BeforeCrowdUpdate(*_world, deltaTime);
    }
    if (deltaTime > 0.0f) {
        _world->Crowd().update(deltaTime, nullptr);
    }
    for (NavMeshAgent* agent : _agents) {
        agent->AfterCrowdUpdate(*_world, deltaTime);
    }
    if (DebugDraw::Enabled()) {
        DrawDebug();
    }
}

// Only sets the flag; the old world stays until the next EnsureMesh, which builds from whichever
// surface is then first, or leaves no mesh if none is registered.
void NavigationSystem::OnSceneUnloading(Scene& scene) {
    for (NavMeshSurface* surface : _surfaces) {
        if (&surface->GetGameObject().GetScene() == &scene) {
            _meshDirty = true;
        }
    }
}

// Tiles are updated once after the loop, when all additions and removals of this step are known.
void NavigationSystem::SyncObstacles() {
    for (NavMeshObstacle* obstacle : _obstacles) {
        CarveObstacle(*obstacle);
    }
    _world->UpdateTiles();
}

// Moving an obstacle means removing it and adding it again. One that found the table full keeps a
// zero handle and is no longer dirty, so it is neither retried nor warned about on each step until
// something marks it dirty.
void NavigationSystem::CarveObstacle(NavMeshObstacle& obstacle) {
    const Transform& transform = obstacle.GetTransform();
    const glm::vec3 center = transform.TransformPoint(obstacle._center);
    const float yawDegrees = transform.EulerAngles().y;
    // Compared with the pose at the last carving, not the last step, so slow drift adds up. The
    // remainder handles the wrap: from 359.5 to 0.5 degrees the difference of -359 becomes 1,
    // below the threshold.
    const bool moved = obstacle._carved != 0 &&
                       (glm::length(center - obstacle._carvedAt) > obstacle._carveMoveThreshold ||
                        std::abs(std::remainder(yawDegrees - obstacle._carvedYaw, 360.0f)) > TURN_THRESHOLD_DEGREES);
    if (!obstacle._dirty && !moved) {
        return;
    }
    obstacle._dirty = false;
    _world->RemoveObstacle(obstacle._carved);
    obstacle._carved = 0;
    if (!obstacle._carving) {
        return;
    }
    // The tile cache marks only the shape itself, after the mesh's erosion: grow it by the agent
    // radius so that agents keep their distance from it as they do from walls.
    const float margin = _settings.agentRadius;
    const glm::vec3 scale = glm::abs(transform.LossyScale());
    if (obstacle._shape == NavMeshObstacleShape::Box) {
        const float yaw = glm::radians(yawDegrees);
        // The margin widens the box only sideways: size (2, 1, 4) at scale 1 with margin 0.5 gives
        // half extents (1.5, 0.5, 2.5).
        const glm::vec3 half = obstacle._size * scale * 0.5f + glm::vec3(margin, 0.0f, margin);
        obstacle._carved = _world->AddBoxObstacle(center, half, yaw);
    } else {
        const float height = obstacle._height * scale.y;
        // A cylinder stays round, so the larger horizontal scale counts: radius 0.5 at scales 2
        // and 1 with margin 0.5 gives 1.5.
        const float radius = obstacle._radius * std::max(scale.x, scale.z) + margin;
        obstacle._carved = _world->AddCylinderObstacle(center - glm::vec3(0.0f, height * 0.5f, 0.0f), radius, height);
    }
    obstacle._carvedAt = center;
    obstacle._carvedYaw = yawDegrees;
    if (obstacle._carved == 0) {
        Log::Warning("NavMeshObstacle on '{}' is not carved: the mesh holds {} obstacles at most", obstacle.Name(),
                     _settings.maxObstacles);
    }
}

void NavigationSystem::DrawDebug() {
    if (!_world) {
        return;
    }
    NavMeshDebugDraw::Mesh(*_world);
    NavMeshDebugDraw::Links(_links);
    for (const NavMeshAgent* agent : _agents) {
        NavMeshDebugDraw::AgentPath(*agent);
    }
}

// Later surfaces wait in order of registration and cause no rebuild; the next one takes over when
// the first is removed.
void NavigationSystem::AddSurface(NavMeshSurface& surface) {
    if (std::find(_surfaces.begin(), _surfaces.end(), &surface) != _surfaces.end()) {
        return;
    }
    if (!_surfaces.empty()) {
        Log::Warning("NavMeshSurface on '{}' is ignored: '{}' already defines the navigation mesh", surface.Name(),
                     _surfaces.front()->Name());
    }
    _surfaces.push_back(&surface);
    _meshDirty = _surfaces.size() == 1 || _meshDirty;
}

void NavigationSystem::RemoveSurface(NavMeshSurface& surface) {
    // Must be read before the erase, which changes the front.
    const bool wasActive = !_surfaces.empty() && _surfaces.front() == &surface;
    std::erase(_surfaces, &surface);
    _meshDirty = _meshDirty || wasActive;
}

void NavigationSystem::AddLink(OffMeshLink& link) {
    if (std::find(_links.begin(), _links.end(), &link) == _links.end()) {
        // Ids start at 1 because 0 marks a link without one. A link keeps its id when it is
        // disabled and enabled again.
        if (link._linkId == 0) {
            link._linkId = _nextLinkId++;
        }
        _links.push_back(&link);
        _linksDirty = true;
    }
}

// The mesh keeps the link until the next EnsureMesh; until then FindLink returns null for its id.
void NavigationSystem::RemoveLink(OffMeshLink& link) {
    std::erase(_links, &link);
    _linksDirty = true;
}

void NavigationSystem::AddObstacle(NavMeshObstacle& obstacle) {
    if (std::find(_obstacles.begin(), _obstacles.end(), &obstacle) == _obstacles.end()) {
        obstacle._dirty = true;
        _obstacles.push_back(&obstacle);
    }
}

// The handle is given back while the world still exists; the mesh closes the hole at the next tile
// update.
void NavigationSystem::RemoveObstacle(NavMeshObstacle& obstacle) {
    if (_world) {
        _world->RemoveObstacle(obstacle._carved);
    }
    obstacle._carved = 0;
    std::erase(_obstacles, &obstacle);
}

void NavigationSystem::AddAgent(NavMeshAgent& agent) {
    if (std::find(_agents.begin(), _agents.end(), &agent) == _agents.end()) {
        _agents.push_back(&agent);
    }
}

void NavigationSystem::RemoveAgent(NavMeshAgent& agent) {
    agent.Unplace(_world.get());
    std::erase(_agents, &agent);
}

}  // namespace engine
