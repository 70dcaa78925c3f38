#pragma once

#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/NavMeshSettings.h"

namespace engine {

class NavMeshWorld;
class Scene;

// The navigation mesh of a scene that is built but not started, as its file sets it up: the
// surface's geometry and settings, with the links and obstacles that are on. It is for content
// checks, which never start a scene, so no component is enabled and the running NavigationSystem
// is not involved: nothing is cached and no agent moves. Building costs what a level build costs
// (tens of milliseconds for a 100 x 100 m level); a path query searches at most
// NavMeshWorld::MAX_PATH_POLYGONS polygons.
class NavMeshProbe {
public:
    NavMeshProbe();
    ~NavMeshProbe();
    NavMeshProbe(const NavMeshProbe&) = delete;
    NavMeshProbe& operator=(const NavMeshProbe&) = delete;

    // Builds the mesh of the scene's first active NavMeshSurface. False, with the reason in
    // `error`, when the scene has none or nothing walkable comes out.
    bool Build(const Scene& scene, std::string& error);
    bool HasMesh() const { return _world != nullptr; }
    // A path between two points near the mesh, into `path`; false (an invalid path) when either
    // end is far from it. A destination that cannot be reached gives a PathPartial path.
    bool CalculatePath(const glm::vec3& from, const glm::vec3& to, NavMeshPath& path) const;

private:
    std::unique_ptr<NavMeshWorld> _world;
    NavMeshSettings _settings;
};

}  // namespace engine
