#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/ObjectPool.h"

class dtCrowd;
class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;
class dtTileCache;
struct dtTileCacheAlloc;

namespace engine {

class NavMeshPath;
class NavTileCompressor;
struct NavMeshData;

// The run-time navigation mesh of a scene, on Detour: the tile cache holding the built layers,
// the polygon mesh made from them (with the off-mesh links and carved obstacles), a query object
// and the crowd that moves agents. Everything is sized when it is made (Init); afterwards queries,
// obstacle changes and crowd updates allocate nothing. Main thread only.
class NavMeshWorld {
public:
    static constexpr int MAX_LINKS = 256;
    static constexpr int MAX_PATH_POLYGONS = 256;
    static constexpr int MAX_PATH_CORNERS = 256;

    struct Link {
        glm::vec3 start{0.0f};
        glm::vec3 end{0.0f};
        float radius = 0.0f;  // How far the ends may lie from the mesh.
        int area = 0;
        bool bidirectional = true;
        uint32_t id = 0;  // Found again on the mesh's link polygons.
    };

    NavMeshWorld();
    ~NavMeshWorld();
    NavMeshWorld(const NavMeshWorld&) = delete;
    NavMeshWorld& operator=(const NavMeshWorld&) = delete;

    // Takes the built layers (copied) and makes every tile's polygons, with `links`.
    bool Init(const NavMeshData& data, std::span<const Link> links, int maxObstacles, int maxAgents,
              float maxAgentRadius, std::string& error);

    // Replaces the links; the tiles where links appeared or went are rebuilt at once.
    void SetLinks(std::span<const Link> links);
    const Link* FindLink(uint32_t id) const;

    // Obstacles carve the mesh once UpdateTiles has run. Zero when the obstacle table is full.
    uint32_t AddCylinderObstacle(const glm::vec3& bottomCenter, float radius, float height);
    uint32_t AddBoxObstacle(const glm::vec3& center, const glm::vec3& halfExtents, float yawRadians);
    void RemoveObstacle(uint32_t obstacle);
    // Rebuilds the tiles that obstacle changes touched; true when anything changed.
    bool UpdateTiles();

    // The polygon nearest to `point` within `halfExtents`, and the nearest point on it.
    bool FindNearest(const glm::vec3& point, const glm::vec3& halfExtents, uint32_t& polygon,
                     glm::vec3& nearest) const;
    // A path from `from` to `to` (both snapped to the mesh). False, with an invalid path, when
    // either end is too far from the mesh.
    bool CalculatePath(const glm::vec3& from, const glm::vec3& to, NavMeshPath& path) const;
    // The same from a point known to lie on `startPolygon` (an agent's position).
    bool CalculatePathFrom(uint32_t startPolygon, const glm::vec3& start, const glm::vec3& to, NavMeshPath& path) const;
    // The corners of a path along `polygons` from `start` to `end`, into `corners`.
    void StraightPath(const glm::vec3& start, const glm::vec3& end, std::span<const uint32_t> polygons,
                      PoolVector<glm::vec3>& corners) const;

    // The area and link id of a polygon (links carry their id, other polygons 0).
    int PolygonArea(uint32_t polygon) const;
    uint32_t LinkIdOf(uint32_t polygon) const;

    int TileCount() const;
    int PolygonCount() const;
    glm::vec3 QueryExtents() const { return _queryExtents; }

    dtNavMesh& Mesh() { return *_mesh; }
    const dtNavMesh& Mesh() const { return *_mesh; }
    dtNavMeshQuery& Query() const { return *_query; }
    dtCrowd& Crowd() { return *_crowd; }
    const dtQueryFilter& Filter() const { return *_filter; }

private:
    class LinkProcess;

    bool LoadLayers(const NavMeshData& data, std::string& error);
    bool InitQueries(int maxAgents, float maxAgentRadius);
    void RebuildTilesAt(const glm::vec3& point);

    std::unique_ptr<dtTileCacheAlloc> _allocator;
    std::unique_ptr<NavTileCompressor> _compressor;
    std::unique_ptr<LinkProcess> _linkProcess;
    dtTileCache* _tileCache = nullptr;
    dtNavMesh* _mesh = nullptr;
    dtNavMeshQuery* _query = nullptr;
    dtCrowd* _crowd = nullptr;
    std::unique_ptr<dtQueryFilter> _filter;
    glm::vec3 _queryExtents{2.0f, 4.0f, 2.0f};
    glm::vec3 _origin{0.0f};
    float _tileWorldSize = 1.0f;

    // Scratch for queries.
    mutable std::vector<uint32_t> _polygons;
    mutable std::vector<float> _cornerPoints;
    mutable std::vector<unsigned char> _cornerFlags;
    mutable std::vector<uint32_t> _cornerPolygons;
};

}  // namespace engine
