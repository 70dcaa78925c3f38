#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshSettings.h"

namespace engine {

class Engine;
class NavMeshAgent;
class NavMeshObstacle;
class NavMeshPath;
class NavMeshSurface;
class NavMeshWorld;
class OffMeshLink;
class Scene;

// The navigation part of the engine: it builds the navigation mesh of the scene that has a
// NavMeshSurface (or loads it from the cache beside the scene), keeps the off-mesh links and
// carved obstacles on it, and in the frame's navigation step moves every agent with local
// avoidance. One per engine; components reach it through GetEngine().System<NavigationSystem>().
// It adds itself to the engine's systems and removes itself when destroyed, which must happen before the
// engine is destroyed or after its scenes are gone.
//
// A mesh is built at most once per change of its surface set, settings or links, in the first
// navigation step or query after the change; a build is traced as a "Navigation"/"MeshReady"
// line (see docs/trace.md).
class NavigationSystem final : public EngineSystem {
public:
    struct BuildInfo {
        bool fromCache = false;
        int tiles = 0;
        int polygons = 0;
        size_t triangles = 0;
        uint64_t hash = 0;
        std::string cacheFile;
    };

    explicit NavigationSystem(Engine& engine);
    ~NavigationSystem() override;
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    // Built meshes are kept in `folder`, at the scene's path with ".navmesh" for its extension
    // (the app passes the content folder, so the file lies beside the scene). Empty: no cache.
    void SetCacheFolder(std::filesystem::path folder) { _cacheFolder = std::move(folder); }
    const std::filesystem::path& CacheFolder() const { return _cacheFolder; }

    // Builds, loads or updates the mesh if something changed; false when there is none.
    bool EnsureMesh();
    bool HasMesh() const { return _world != nullptr; }
    NavMeshWorld* World() { return _world.get(); }
    const BuildInfo& LastBuild() const { return _lastBuild; }
    const NavMeshSettings& Settings() const { return _settings; }

    // A path between two points near the mesh; false, with an invalid path, when there is none.
    bool CalculatePath(const glm::vec3& from, const glm::vec3& to, NavMeshPath& path);
    // The mesh point nearest `point`, within `maxDistance` horizontally and vertically.
    bool SamplePosition(const glm::vec3& point, float maxDistance, glm::vec3& hit);

    // The link whose mesh id this is, if it is still registered.
    OffMeshLink* FindLink(uint32_t linkId) const;

    void NavigationStep() override;
    void OnSceneUnloading(Scene& scene) override;

    // Lines for the mesh's polygon edges, the links and every agent's path, into DebugDraw.
    void DrawDebug();

    // Component side.
    void AddSurface(NavMeshSurface& surface);
    void RemoveSurface(NavMeshSurface& surface);
    void RequestRebuild() { _meshDirty = true; }
    void AddLink(OffMeshLink& link);
    void RemoveLink(OffMeshLink& link);
    void LinksChanged() { _linksDirty = true; }
    void AddObstacle(NavMeshObstacle& obstacle);
    void RemoveObstacle(NavMeshObstacle& obstacle);
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);

private:
    void DropWorld();
    bool BuildWorld(NavMeshSurface& surface);
    bool LoadOrBuild(NavMeshSurface& surface, NavMeshData& data);
    std::filesystem::path CacheFileFor(const Scene& scene) const;
    void ApplyLinks();
    void SyncObstacles();
    void CarveObstacle(NavMeshObstacle& obstacle);

    Engine& _engine;
    std::filesystem::path _cacheFolder;
    std::unique_ptr<NavMeshWorld> _world;
    NavMeshSettings _settings;
    BuildInfo _lastBuild;
    bool _meshDirty = false;
    bool _linksDirty = false;
    uint32_t _nextLinkId = 1;
    // Components register while enabled and leave in OnDisable, so these never dangle.
    std::vector<NavMeshSurface*> _surfaces;
    std::vector<OffMeshLink*> _links;
    std::vector<NavMeshObstacle*> _obstacles;
    std::vector<NavMeshAgent*> _agents;
};

}  // namespace engine
