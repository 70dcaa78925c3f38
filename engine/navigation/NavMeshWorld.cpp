/*
 * Runs a navigation mesh with Detour: stored compressed layers go into a tile cache, which turns
 * them into mesh tiles that the path query and the crowd work on. Init has to succeed before
 * queries, obstacles or tile updates, since these use the Detour objects it makes. Links and
 * obstacles reach the mesh by rebuilding tiles, and LinkProcess takes part in those builds. The
 * path methods are const but write into scratch buffers and a search node pool shared by the whole
 * object, so two queries on one world must not overlap.
 */
#include "engine/navigation/NavMeshWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/geometric.hpp>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourTileCache.h>

#include "engine/navigation/NavArea.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/NavTileCompressor.h"

namespace engine {
namespace {

// Carried by ground polygons and links alike; the query filter includes only this flag, so
// searches would pass over a polygon without it.
constexpr unsigned short WALK_FLAG = 1;
constexpr int MAX_TILE_UPDATES = 256;
constexpr int QUERY_NODES = 4096;

int NextPowerOfTwo(int value) {
    int power = 1;
    while (power < value) {
        power <<= 1;
    }
    return power;
}

int Log2(int value) {
    int bits = 0;
    while ((1 << bits) < value) {
        ++bits;
    }
    return bits;
}

dtTileCacheParams CacheParameters(const NavMeshData& data, int maxObstacles) {
    dtTileCacheParams parameters{};
    parameters.orig[0] = data.origin.x;
    parameters.orig[1] = data.origin.y;
    parameters.orig[2] = data.origin.z;
    parameters.cs = data.cellSize;
    parameters.ch = data.cellHeight;
    parameters.width = data.tileSize;
    parameters.height = data.tileSize;
    parameters.walkableHeight = data.walkableHeight;
    parameters.walkableRadius = data.walkableRadius;
    parameters.walkableClimb = data.walkableClimb;
    parameters.maxSimplificationError = data.maxSimplificationError;
    // Each stacked layer of a column takes a tile slot of its own: 10 x 10 columns with 4 layers
    // need 400. A layer count of 0 is taken as 1.
    parameters.maxTiles = data.tilesX * data.tilesZ * std::max(1, data.maxLayersPerTile);
    parameters.maxObstacles = maxObstacles;
    return parameters;
}

}  // namespace

// Hands the tile cache the links and turns layer areas back into our area ids each time it makes
// a tile's polygons. Layer cells store our area plus one, since 0 means "not walkable" there.
class NavMeshWorld::LinkProcess final : public dtTileCacheMeshProcess {
public:
    void SetLinks(std::span<const Link> links) {
        // Links past MAX_LINKS are dropped. The span must not view _links itself, since assign
        // overwrites it.
        _links.assign(links.begin(), links.begin() + std::min<size_t>(links.size(), MAX_LINKS));
        const size_t count = _links.size();
        // Detour wants flat parallel arrays with six floats a link: link 2 fills 12..17, start
        // first.
        _points.resize(count * 6);
        _radii.resize(count);
        _flags.resize(count);
        _areas.resize(count);
        _directions.resize(count);
        _ids.resize(count);
        for (size_t i = 0; i < count; ++i) {
            const Link& link = _links[i];
            const float points[6] = {link.start.x, link.start.y, link.start.z, link.end.x, link.end.y, link.end.z};
            std::copy(points, points + 6, &_points[i * 6]);
            _radii[i] = link.radius;
            _flags[i] = WALK_FLAG;
            _areas[i] = static_cast<unsigned char>(link.area);
            _directions[i] = link.bidirectional ? DT_OFFMESH_CON_BIDIR : 0;
            _ids[i] = link.id;
        }
    }
    const std::vector<Link>& Links() const { return _links; }

    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            // Undoes the shift of one: a stored 4 becomes area 3, and a 0 stays 0 rather than
            // wrapping to 255.
            polyAreas[i] = polyAreas[i] > 0 ? static_cast<unsigned char>(polyAreas[i] - 1) : 0;
            polyFlags[i] = WALK_FLAG;
        }
        // Tiles are given the full list, because Detour itself keeps only the connections that
        // start inside the tile. The pointers are borrowed, so the arrays must stay unchanged
        // until the tile is built.
        params->offMeshConCount = static_cast<int>(_links.size());
        if (!_links.empty()) {
            params->offMeshConVerts = _points.data();
            params->offMeshConRad = _radii.data();
            params->offMeshConFlags = _flags.data();
            params->offMeshConAreas = _areas.data();
            params->offMeshConDir = _directions.data();
            params->offMeshConUserID = _ids.data();
        }
    }

private:
    std::vector<Link> _links;
    std::vector<float> _points;
    std::vector<float> _radii;
    std::vector<unsigned short> _flags;
    std::vector<unsigned char> _areas;
    std::vector<unsigned char> _directions;
    std::vector<unsigned int> _ids;
};

NavMeshWorld::NavMeshWorld()
    : _allocator(std::make_unique<dtTileCacheAlloc>()),
      _compressor(std::make_unique<NavTileCompressor>()),
      _linkProcess(std::make_unique<LinkProcess>()),
      _filter(std::make_unique<dtQueryFilter>()) {
    _filter->setIncludeFlags(WALK_FLAG);
    _filter->setExcludeFlags(0);
    _polygons.resize(MAX_PATH_POLYGONS);
    _cornerPoints.resize(MAX_PATH_CORNERS * 3);
    _cornerFlags.resize(MAX_PATH_CORNERS);
    _cornerPolygons.resize(MAX_PATH_CORNERS);
}

// The crowd and the query hold pointers to the mesh, so it goes last. The dtFree functions accept
// null, so a world whose Init failed halfway is cleaned up here too. The allocator and compressor
// are members and outlive the tile cache.
NavMeshWorld::~NavMeshWorld() {
    dtFreeCrowd(_crowd);
    dtFreeNavMeshQuery(_query);
    dtFreeTileCache(_tileCache);
    dtFreeNavMesh(_mesh);
}

bool NavMeshWorld::Init(const NavMeshData& data, std::span<const Link> links, int maxObstacles, int maxAgents,
                        float maxAgentRadius, std::string& error) {
    _origin = data.origin;
    _tileWorldSize = data.TileWorldSize();
    // Must precede LoadLayers, whose tile builds read the links through LinkProcess.
    _linkProcess->SetLinks(links);

    const dtTileCacheParams cacheParams = CacheParameters(data, maxObstacles);
    // Rounded up so the tile index fills whole bits: 400 tiles become 512, which takes 9 bits and
    // leaves 13, so 8192 polygons a tile.
    const int maxTiles = NextPowerOfTwo(cacheParams.maxTiles);
    const int tileBits = Log2(maxTiles);
    if (maxTiles > NavMeshData::MAX_TILES) {
        error = "too many tiles (" + std::to_string(cacheParams.maxTiles) + "); use a larger tileSize";
        return false;
    }
    dtNavMeshParams meshParams{};
    std::copy(cacheParams.orig, cacheParams.orig + 3, meshParams.orig);
    meshParams.tileWidth = data.TileWorldSize();
    meshParams.tileHeight = data.TileWorldSize();
    meshParams.maxTiles = maxTiles;
    // Detour's polygon references have 22 bits for the tile and the polygon within it.
    meshParams.maxPolys = 1 << (22 - tileBits);

    _tileCache = dtAllocTileCache();
    _mesh = dtAllocNavMesh();
    _query = dtAllocNavMeshQuery();
    _crowd = dtAllocCrowd();
    // Evaluated left to right, so the init calls run only when all four allocations worked. On
    // failure, what was made stays in the members for the destructor.
    if (!_tileCache || !_mesh || !_query || !_crowd ||
        dtStatusFailed(_tileCache->init(&cacheParams, _allocator.get(), _compressor.get(), _linkProcess.get())) ||
        dtStatusFailed(_mesh->init(&meshParams))) {
        error = "cannot make the tile cache and mesh";
        return false;
    }
    if (!LoadLayers(data, error)) {
        return false;
    }
    if (!InitQueries(maxAgents, std::max(maxAgentRadius, data.walkableRadius))) {
        error = "cannot make the query or the crowd";
        return false;
    }
    // The search box grows with the agent but has a minimum: radius 0.5 and height 2 give half
    // extents 2, 4, 2; radius 1 gives 4 sideways.
    _queryExtents = glm::vec3(std::max(2.0f, data.walkableRadius * 4.0f), std::max(4.0f, data.walkableHeight * 2.0f),
                              std::max(2.0f, data.walkableRadius * 4.0f));
    return true;
}

bool NavMeshWorld::LoadLayers(const NavMeshData& data, std::string& error) {
    for (const std::vector<uint8_t>& layer : data.layers) {
        // Detour frees the bytes with dtFree, so they must come from dtAlloc. A refused tile is
        // not taken over, which is why the failure branch frees the copy.
        auto* bytes = static_cast<unsigned char*>(dtAlloc(static_cast<int>(layer.size()), DT_ALLOC_PERM));
        std::memcpy(bytes, layer.data(), layer.size());
        // The tile cache owns (and frees) the copy from here on.
        if (dtStatusFailed(_tileCache->addTile(bytes, static_cast<int>(layer.size()), DT_COMPRESSEDTILE_FREE_DATA,
                                               nullptr))) {
            dtFree(bytes);
            error = "a stored layer was refused";
            return false;
        }
    }
    for (int z = 0; z < data.tilesZ; ++z) {
        for (int x = 0; x < data.tilesX; ++x) {
            _tileCache->buildNavMeshTilesAt(x, z, _mesh);
        }
    }
    return true;
}

bool NavMeshWorld::InitQueries(int maxAgents, float maxAgentRadius) {
    // The crowd's init fills in its avoidance presets, so the changes below have to follow it. Its
    // filter 0 becomes a copy of _filter, which later changes to _filter would not reach.
    if (dtStatusFailed(_query->init(_mesh, QUERY_NODES)) || !_crowd->init(maxAgents, maxAgentRadius, _mesh)) {
        return false;
    }
    *_crowd->getEditableFilter(0) = *_filter;
    // Avoidance quality as in Recast's own demo ("high"): good enough for a few dozen agents.
    dtObstacleAvoidanceParams avoidance = *_crowd->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 7;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 3;
    _crowd->setObstacleAvoidanceParams(0, &avoidance);
    return true;
}

void NavMeshWorld::SetLinks(std::span<const Link> links) {
    // Tiles that held links before or will hold them now.
    std::vector<glm::vec3> touched;
    // The old links are read before LinkProcess takes the new list; if their tiles were not
    // rebuilt, a removed link would stay in the mesh.
    for (const Link& link : _linkProcess->Links()) {
        touched.push_back(link.start);
        touched.push_back(link.end);
    }
    for (const Link& link : links) {
        touched.push_back(link.start);
        touched.push_back(link.end);
    }
    // The new list has to be in place before the rebuilds, because process reads it. A tile
    // touched by several points is rebuilt once for each.
    _linkProcess->SetLinks(links);
    if (_tileCache == nullptr) {
        return;
    }
    for (const glm::vec3& point : touched) {
        RebuildTilesAt(point);
    }
}

// The pointer leads into LinkProcess's list and is good only until the next SetLinks. With a
// repeated id the first link wins.
const NavMeshWorld::Link* NavMeshWorld::FindLink(uint32_t id) const {
    for (const Link& link : _linkProcess->Links()) {
        if (link.id == id) {
            return &link;
        }
    }
    return nullptr;
}

void NavMeshWorld::RebuildTilesAt(const glm::vec3& point) {
    // Uses floor, not a plain cast: with origin 0 and tiles of 12.8, x = -3 gives column -1,
    // outside the grid, while a cast would give 0.
    const int x = static_cast<int>(std::floor((point.x - _origin.x) / _tileWorldSize));
    const int z = static_cast<int>(std::floor((point.z - _origin.z) / _tileWorldSize));
    _tileCache->buildNavMeshTilesAt(x, z, _mesh);
}

// Only queues the obstacle; the mesh changes when UpdateTiles runs. 0 means it was refused, for
// example when maxObstacles are already in use.
uint32_t NavMeshWorld::AddCylinderObstacle(const glm::vec3& bottomCenter, float radius, float height) {
    dtObstacleRef reference = 0;
    const float position[3] = {bottomCenter.x, bottomCenter.y, bottomCenter.z};
    if (dtStatusFailed(_tileCache->addObstacle(position, radius, height, &reference))) {
        return 0;
    }
    return reference;
}

uint32_t NavMeshWorld::AddBoxObstacle(const glm::vec3& center, const glm::vec3& halfExtents, float yawRadians) {
    dtObstacleRef reference = 0;
    const float middle[3] = {center.x, center.y, center.z};
    const float half[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    if (dtStatusFailed(_tileCache->addBoxObstacle(middle, half, yawRadians, &reference))) {
        return 0;
    }
    return reference;
}

void NavMeshWorld::RemoveObstacle(uint32_t obstacle) {
    // 0 is what a failed add returns, so callers can pass it back unchecked. The removal is queued
    // like an add.
    if (obstacle != 0) {
        _tileCache->removeObstacle(obstacle);
    }
}

bool NavMeshWorld::UpdateTiles() {
    bool changed = false;
    // One update call rebuilds at most one tile, so the loop goes on until nothing is pending;
    // past the cap the rest waits for the next UpdateTiles.
    for (int i = 0; i < MAX_TILE_UPDATES; ++i) {
        bool upToDate = false;
        _tileCache->update(0.0f, _mesh, &upToDate);
        if (upToDate) {
            break;
        }
        changed = true;
    }
    return changed;
}

bool NavMeshWorld::FindNearest(const glm::vec3& point, const glm::vec3& halfExtents, uint32_t& polygon,
                               glm::vec3& nearest) const {
    const float center[3] = {point.x, point.y, point.z};
    const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    float found[3] = {point.x, point.y, point.z};
    dtPolyRef reference = 0;
    // Detour reports success with a zero reference when the box holds no polygon, so both are
    // tested. On failure `nearest` is left as it was.
    if (dtStatusFailed(_query->findNearestPoly(center, extents, _filter.get(), &reference, found)) || reference == 0) {
        polygon = 0;
        return false;
    }
    polygon = reference;
    nearest = {found[0], found[1], found[2]};
    return true;
}

bool NavMeshWorld::CalculatePath(const glm::vec3& from, const glm::vec3& to, NavMeshPath& path) const {
    uint32_t startPolygon = 0;
    glm::vec3 start{0.0f};
    if (!FindNearest(from, _queryExtents, startPolygon, start)) {
        path.ClearCorners();
        return false;
    }
    return CalculatePathFrom(startPolygon, start, to, path);
}

bool NavMeshWorld::CalculatePathFrom(uint32_t startPolygon, const glm::vec3& start, const glm::vec3& to,
                                     NavMeshPath& path) const {
    path.ClearCorners();
    uint32_t endPolygon = 0;
    glm::vec3 end{0.0f};
    if (startPolygon == 0) {
        return false;
    }
    // A destination away from the mesh still gives a partial path towards the nearest point.
    bool offMesh = false;
    if (!FindNearest(to, _queryExtents, endPolygon, end)) {
        offMesh = true;
        // The second try searches a box eight times larger each way, 16, 32, 16 for extents of 2,
        // 4, 2; beyond that there is no path.
        if (!FindNearest(to, _queryExtents * 8.0f, endPolygon, end)) {
            return false;
        }
    }
    int count = 0;
    const float startPoint[3] = {start.x, start.y, start.z};
    const float endPoint[3] = {end.x, end.y, end.z};
    const dtStatus status = _query->findPath(startPolygon, endPolygon, startPoint, endPoint, _filter.get(),
                                             _polygons.data(), &count, MAX_PATH_POLYGONS);
    if (dtStatusFailed(status) || count == 0) {
        return false;
    }
    // Three cases count as partial: the target was off the mesh, Detour could not reach it, or the
    // polygon list was cut short, as when it needs more than MAX_PATH_POLYGONS.
    const bool partial = offMesh || dtStatusDetail(status, DT_PARTIAL_RESULT) || _polygons[count - 1] != endPolygon;
    if (_polygons[count - 1] != endPolygon) {
        // The polygon list stops short of the target, so the end moves to the point of its last
        // polygon nearest the target; the stored end then matches where the path really stops.
        float closest[3];
        _query->closestPointOnPoly(_polygons[count - 1], endPoint, closest, nullptr);
        end = {closest[0], closest[1], closest[2]};
    }
    path._status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    path._polygons.assign(_polygons.begin(), _polygons.begin() + count);
    path._end = end;
    StraightPath(start, end, path._polygons, path._corners);
    return true;
}

void NavMeshWorld::StraightPath(const glm::vec3& start, const glm::vec3& end, std::span<const uint32_t> polygons,
                                std::vector<glm::vec3>& corners) const {
    corners.clear();
    if (polygons.empty()) {
        return;
    }
    const float startPoint[3] = {start.x, start.y, start.z};
    const float endPoint[3] = {end.x, end.y, end.z};
    int count = 0;
    // Stops at MAX_PATH_CORNERS, so a longer path loses its far corners.
    _query->findStraightPath(startPoint, endPoint, polygons.data(), static_cast<int>(polygons.size()),
                             _cornerPoints.data(), _cornerFlags.data(), _cornerPolygons.data(), &count,
                             MAX_PATH_CORNERS);
    // One more than the corners: an agent's path puts where it stands in front.
    corners.reserve(static_cast<size_t>(count) + 1);
    for (int i = 0; i < count; ++i) {
        corners.emplace_back(_cornerPoints[i * 3], _cornerPoints[i * 3 + 1], _cornerPoints[i * 3 + 2]);
    }
}

int NavMeshWorld::PolygonArea(uint32_t polygon) const {
    unsigned char area = 0;
    // A reference from before its tile was rebuilt is no longer valid and gives -1.
    if (dtStatusFailed(_mesh->getPolyArea(polygon, &area))) {
        return -1;
    }
    return area;
}

uint32_t NavMeshWorld::LinkIdOf(uint32_t polygon) const {
    const dtOffMeshConnection* connection = _mesh->getOffMeshConnectionByRef(polygon);
    // An ordinary ground polygon gives 0, so a link whose own id is 0 cannot be told from none.
    return connection != nullptr ? connection->userId : 0;
}

int NavMeshWorld::TileCount() const {
    int count = 0;
    // The const reference selects Detour's public getTile; the non-const overload is private.
    const dtNavMesh& mesh = *_mesh;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile != nullptr && tile->header != nullptr) {
            ++count;
        }
    }
    return count;
}

int NavMeshWorld::PolygonCount() const {
    int count = 0;
    const dtNavMesh& mesh = *_mesh;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile != nullptr && tile->header != nullptr) {
            // Links count too: Detour stores each as a polygon of the tile it starts in.
            count += tile->header->polyCount;
        }
    }
    return count;
}

}  // namespace engine
