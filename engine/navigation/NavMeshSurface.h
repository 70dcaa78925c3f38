#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/FieldType.h"
#include "engine/navigation/NavArea.h"
#include "engine/navigation/NavMeshSettings.h"

namespace engine {

class NavGeometry;

enum class NavMeshCollectObjects { All = 0, Children = 1 };

template <>
struct EnumTraits<NavMeshCollectObjects> {
    static constexpr EnumEntry entries[] = {{"All", 0}, {"Children", 1}};
};

// Marks a scene as having a navigation mesh and says how to build it: the agent size, the voxel
// resolution, the area of geometry that names none, and which objects count (the whole scene or
// this object's subtree, filtered by layer). The navigation system builds the mesh, or loads it
// from the cache beside the scene, in the first navigation step after the surface is enabled (or
// at the first query); one surface per scene.
class NavMeshSurface final : public Component {
    QUIVER_COMPONENT(NavMeshSurface)

public:
    static void Reflect(auto& type) {
        type.Field("agentRadius", &NavMeshSurface::_agentRadius)
            .Field("agentHeight", &NavMeshSurface::_agentHeight)
            .Field("stepHeight", &NavMeshSurface::_stepHeight)
            .Field("maxSlope", &NavMeshSurface::_maxSlope)
            .Field("cellSize", &NavMeshSurface::_cellSize)
            .Field("cellHeight", &NavMeshSurface::_cellHeight)
            .Field("tileSize", &NavMeshSurface::_tileSize)
            .Field("maxObstacles", &NavMeshSurface::_maxObstacles)
            .Field("maxAgents", &NavMeshSurface::_maxAgents)
            .Field("defaultArea", &NavMeshSurface::_defaultArea)
            .Field("collectObjects", &NavMeshSurface::_collectObjects)
            .Field("layerMask", &NavMeshSurface::_layerMask);
    }

    // The settings as content gave them (Sanitize them before use).
    NavMeshSettings Settings() const;
    void SetSettings(const NavMeshSettings& settings);
    int DefaultArea() const { return _defaultArea; }
    void SetDefaultArea(int area) { _defaultArea = area; }
    NavMeshCollectObjects CollectObjects() const { return _collectObjects; }
    void SetCollectObjects(NavMeshCollectObjects collect) { _collectObjects = collect; }
    LayerMask Layers() const { return _layerMask; }
    void SetLayers(LayerMask mask) { _layerMask = mask; }

    // Gathers the walkable geometry of every registered provider type on the objects that count.
    void CollectGeometry(NavGeometry& geometry) const;

    // Asks for the mesh to be built again (after changing settings or geometry at run time).
    void Rebuild();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void CollectFrom(const GameObject& root, NavGeometry& geometry) const;

    float _agentRadius = NavMeshSettings{}.agentRadius;
    float _agentHeight = NavMeshSettings{}.agentHeight;
    float _stepHeight = NavMeshSettings{}.stepHeight;
    float _maxSlope = NavMeshSettings{}.maxSlope;
    float _cellSize = NavMeshSettings{}.cellSize;
    float _cellHeight = NavMeshSettings{}.cellHeight;
    int _tileSize = NavMeshSettings{}.tileSize;
    int _maxObstacles = NavMeshSettings{}.maxObstacles;
    int _maxAgents = NavMeshSettings{}.maxAgents;
    int _defaultArea = NavArea::WALKABLE;
    NavMeshCollectObjects _collectObjects = NavMeshCollectObjects::All;
    LayerMask _layerMask{~0u};
};

}  // namespace engine
