/*
 * Turns triangle geometry into the compressed height layers that a Detour tile cache builds a
 * navigation mesh from. The build derives voxel sizes from the settings, resets the output, splits
 * the ground plane into square tiles and then runs each tile through Recast: rasterise, filter,
 * erode, split into layers, compress. The tile stage reads the grid origin from the same output
 * object it appends layers to, so the origin has to be set before the first tile. A failing step
 * stops the build with a message in the error string.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <fmt/format.h>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourTileCacheBuilder.h>
#include <recastnavigation/Recast.h>

#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavMeshSettings.h"
#include "engine/navigation/NavTileCompressor.h"

namespace engine {
namespace {

// Only passed on in the result; no voxel step here reads it.
constexpr float MAX_SIMPLIFICATION_ERROR = 1.3f;

// Recast objects come from the library's own allocator, so they must go back through its free
// functions rather than delete. The deleters make that happen on each early return of a tile
// build.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* field) const { rcFreeHeightField(field); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* field) const { rcFreeCompactHeightfield(field); }
};
struct LayerSetDeleter {
    void operator()(rcHeightfieldLayerSet* set) const { rcFreeHeightfieldLayerSet(set); }
};

// The voxel sizes of one build, in cells.
struct Grid {
    // Cell size and cell height are world units; the sizes below them count cells, vertical ones
    // in cellHeight and horizontal ones in cellSize.
    float cellSize;
    float cellHeight;
    int tileSize;
    int walkableHeight;
    int walkableClimb;
    int walkableRadius;
    int borderSize;
    float walkableThreshold;  // Cosine of the steepest walkable slope.
};

Grid MakeGrid(const NavMeshSettings& settings) {
    Grid grid{};
    grid.cellSize = settings.cellSize;
    grid.cellHeight = settings.cellHeight;
    grid.tileSize = settings.tileSize;
    // Rounding leans to the cautious side: height and radius up, climb down. With 0.25 high cells,
    // a 1.9 agent needs 8 cells of headroom (7.6 rounded up), and a 0.4 step allows 1 cell (1.6
    // rounded down).
    grid.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / settings.cellHeight));
    grid.walkableClimb = static_cast<int>(std::floor(settings.stepHeight / settings.cellHeight));
    grid.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / settings.cellSize));
    // The border must exceed the radius, because erosion treats the edge of the heightfield like a
    // wall. The extra three cells are padding; a radius of 3 cells gives a border of 6.
    grid.borderSize = grid.walkableRadius + 3;
    grid.walkableThreshold = std::cos(settings.maxSlope / 180.0f * 3.14159265f);
    return grid;
}

// Recast area per triangle: the geometry's area where the slope is walkable, none elsewhere.
std::vector<uint8_t> SlopeAreas(const NavGeometry& geometry, float walkableThreshold) {
    const std::vector<float>& vertices = geometry.Vertices();
    const std::vector<int>& triangles = geometry.Triangles();
    // Works on its own copy, so the geometry keeps its areas. There must be one area per triangle,
    // as the loop takes its count from here.
    std::vector<uint8_t> areas = geometry.Areas();
    for (size_t t = 0; t < areas.size(); ++t) {
        const float* a = &vertices[static_cast<size_t>(triangles[t * 3]) * 3];
        const float* b = &vertices[static_cast<size_t>(triangles[t * 3 + 1]) * 3];
        const float* c = &vertices[static_cast<size_t>(triangles[t * 3 + 2]) * 3];
        float normal[3];
        float e0[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        float e1[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        // Cross product of the two edges. Winding matters: the corners (0,0,0), (0,0,1), (1,0,0)
        // give a normal of +1 in y, while the reverse order faces down and is never walkable for
        // slope limits below 90 degrees.
        normal[0] = e0[1] * e1[2] - e0[2] * e1[1];
        normal[1] = e0[2] * e1[0] - e0[0] * e1[2];
        normal[2] = e0[0] * e1[1] - e0[1] * e1[0];
        const float length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
        // The length test comes first so that a degenerate triangle is not divided by zero. A
        // slope exactly at the limit counts as too steep. Rejected triangles are still rasterised
        // later, as solid obstacles without a walkable area.
        if (length <= 0.0f || normal[1] / length <= walkableThreshold) {
            areas[t] = RC_NULL_AREA;
        }
    }
    return areas;
}

// Holds references to the geometry, grid and output, which must outlive it. Slope areas and
// triangle bounds are computed once here and shared by all tiles.
class TileRasteriser {
public:
    TileRasteriser(const NavGeometry& geometry, const Grid& grid, NavMeshData& data)
        : _geometry(geometry), _grid(grid), _data(data), _areas(SlopeAreas(geometry, grid.walkableThreshold)) {
        const std::vector<int>& triangles = geometry.Triangles();
        const std::vector<float>& vertices = geometry.Vertices();
        _triangleBounds.resize(_areas.size() * 4);
        for (size_t t = 0; t < _areas.size(); ++t) {
            float* bounds = &_triangleBounds[t * 4];
            // Inverted start values, so the first corner replaces all four.
            bounds[0] = bounds[1] = 1e30f;
            bounds[2] = bounds[3] = -1e30f;
            for (int corner = 0; corner < 3; ++corner) {
                const float* v = &vertices[static_cast<size_t>(triangles[t * 3 + corner]) * 3];
                bounds[0] = std::min(bounds[0], v[0]);
                bounds[1] = std::min(bounds[1], v[2]);
                bounds[2] = std::max(bounds[2], v[0]);
                bounds[3] = std::max(bounds[3], v[2]);
            }
        }
    }

    bool BuildTile(int tileX, int tileZ, std::string& error);

private:
    bool Rasterise(rcHeightfield& field, const float* boundsMin, const float* boundsMax);
    // Compresses each height layer of the tile into the data, as the tile cache stores it.
    bool StoreLayers(int tileX, int tileZ, const rcHeightfieldLayerSet& layers, std::string& error);

    const NavGeometry& _geometry;
    const Grid& _grid;
    NavMeshData& _data;
    std::vector<uint8_t> _areas;
    std::vector<float> _triangleBounds;  // minX, minZ, maxX, maxZ per triangle.
    // False turns off Recast's logging and timers.
    rcContext _context{false};
    NavTileCompressor _compressor;
};

bool TileRasteriser::Rasterise(rcHeightfield& field, const float* boundsMin, const float* boundsMax) {
    const std::vector<float>& vertices = _geometry.Vertices();
    const std::vector<int>& triangles = _geometry.Triangles();
    for (size_t t = 0; t < _areas.size(); ++t) {
        const float* bounds = &_triangleBounds[t * 4];
        // Skips triangles whose ground rectangle misses the tile, border included; touching edges
        // count as overlap. Height is not tested. A triangle spanning several tiles is rasterised
        // in each of them.
        if (bounds[2] < boundsMin[0] || bounds[0] > boundsMax[0] || bounds[3] < boundsMin[2] ||
            bounds[1] > boundsMax[2]) {
            continue;
        }
        const float* a = &vertices[static_cast<size_t>(triangles[t * 3]) * 3];
        const float* b = &vertices[static_cast<size_t>(triangles[t * 3 + 1]) * 3];
        const float* c = &vertices[static_cast<size_t>(triangles[t * 3 + 2]) * 3];
        // The climb is the merge threshold: when overlapping spans have tops within that many
        // cells, the merged span keeps the higher area id, so a walkable surface survives next to
        // an unwalkable one.
        if (!rcRasterizeTriangle(&_context, a, b, c, _areas[t], field, _grid.walkableClimb)) {
            return false;
        }
    }
    return true;
}

bool TileRasteriser::BuildTile(int tileX, int tileZ, std::string& error) {
    const float tileWorld = static_cast<float>(_grid.tileSize) * _grid.cellSize;
    const float border = static_cast<float>(_grid.borderSize) * _grid.cellSize;
    const glm::vec3 low = _geometry.BoundsMin();
    const glm::vec3 high = _geometry.BoundsMax();
    // The tile's square grown by the border on all sides. With 48 cells of 0.2, a border of 6 and
    // origin 0, tile 1 spans 9.6 to 19.2 and is rasterised from 8.4 to 20.4, which is the 60 cells
    // of the size below.
    float boundsMin[3] = {_data.origin.x + tileX * tileWorld - border, low.y, _data.origin.z + tileZ * tileWorld - border};
    float boundsMax[3] = {_data.origin.x + (tileX + 1) * tileWorld + border, high.y + _grid.walkableHeight * _grid.cellHeight,
                          _data.origin.z + (tileZ + 1) * tileWorld + border};
    const int size = _grid.tileSize + _grid.borderSize * 2;

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> field(rcAllocHeightfield());
    if (!field || !rcCreateHeightfield(&_context, *field, size, size, boundsMin, boundsMax, _grid.cellSize,
                                       _grid.cellHeight)) {
        error = "out of memory for a heightfield";
        return false;
    }
    if (!Rasterise(*field, boundsMin, boundsMax)) {
        error = "rasterising failed";
        return false;
    }
    // Order matters: the low obstacle filter can make spans walkable again, so it has to run
    // before the ledge filter or it would undo that one's work.
    rcFilterLowHangingWalkableObstacles(&_context, _grid.walkableClimb, *field);
    rcFilterLedgeSpans(&_context, _grid.walkableHeight, _grid.walkableClimb, *field);
    rcFilterWalkableLowHeightSpans(&_context, _grid.walkableHeight, *field);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> compact(rcAllocCompactHeightfield());
    if (!compact ||
        !rcBuildCompactHeightfield(&_context, _grid.walkableHeight, _grid.walkableClimb, *field, *compact) ||
        !rcErodeWalkableArea(&_context, _grid.walkableRadius, *compact)) {
        error = "compacting the heightfield failed";
        return false;
    }
    std::unique_ptr<rcHeightfieldLayerSet, LayerSetDeleter> layers(rcAllocHeightfieldLayerSet());
    // Splits overlapping floors into separate layers and cuts the border off again, so
    // neighbouring tiles meet without overlapping.
    if (!layers || !rcBuildHeightfieldLayers(&_context, *compact, _grid.borderSize, _grid.walkableHeight, *layers)) {
        error = "building heightfield layers failed";
        return false;
    }
    return StoreLayers(tileX, tileZ, *layers, error);
}

bool TileRasteriser::StoreLayers(int tileX, int tileZ, const rcHeightfieldLayerSet& layers, std::string& error) {
    // Layers beyond the limit are dropped without an error. A tile with no layers stores nothing
    // and still succeeds.
    const int count = std::min(layers.nlayers, NavMeshData::MAX_LAYERS_PER_TILE);
    for (int i = 0; i < count; ++i) {
        const rcHeightfieldLayer& layer = layers.layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tileX;
        // Detour's tile grid is two-dimensional, so its y is the world's z; the same goes for
        // height, miny and maxy below.
        header.ty = tileZ;
        header.tlayer = i;
        std::copy(layer.bmin, layer.bmin + 3, header.bmin);
        std::copy(layer.bmax, layer.bmax + 3, header.bmax);
        // The header keeps these sizes in single bytes, so the tile size has to stay at 255 cells
        // or less.
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* bytes = nullptr;
        int byteCount = 0;
        if (dtStatusFailed(dtBuildTileCacheLayer(&_compressor, &header, layer.heights, layer.areas, layer.cons,
                                                 &bytes, &byteCount))) {
            error = "building a tile cache layer failed";
            return false;
        }
        // The layer is copied into the output, then Detour's buffer is released with the matching
        // dtFree.
        _data.layers.emplace_back(bytes, bytes + byteCount);
        dtFree(bytes);
    }
    _data.maxLayersPerTile = std::max(_data.maxLayersPerTile, count);
    return true;
}

}  // namespace

// Empty geometry returns before the output is touched. After any later failure the output has been
// reset and may hold the layers of the tiles finished so far.
bool NavMeshBuilder::Build(const NavGeometry& geometry, const NavMeshSettings& settings, NavMeshData& data,
                           std::string& error) {
    if (geometry.Empty()) {
        error = "no walkable geometry";
        return false;
    }
    const Grid grid = MakeGrid(settings);
    data = NavMeshData{};
    data.origin = geometry.BoundsMin();
    data.cellSize = grid.cellSize;
    data.cellHeight = grid.cellHeight;
    data.tileSize = grid.tileSize;
    // These three stay in world units, not the rounded cell counts of the grid.
    data.walkableHeight = settings.agentHeight;
    data.walkableRadius = settings.agentRadius;
    data.walkableClimb = settings.stepHeight;
    data.maxSimplificationError = MAX_SIMPLIFICATION_ERROR;
    int cellsX = 0;
    int cellsZ = 0;
    const glm::vec3 low = geometry.BoundsMin();
    const glm::vec3 high = geometry.BoundsMax();
    const float boundsMin[3] = {low.x, low.y, low.z};
    const float boundsMax[3] = {high.x, high.y, high.z};
    rcCalcGridSize(boundsMin, boundsMax, grid.cellSize, &cellsX, &cellsZ);
    // Rounds up to whole tiles: 130 cells with tiles of 48 give (130 + 47) / 48 = 3. Geometry too
    // thin to fill a cell still gets one tile.
    data.tilesX = std::max(1, (cellsX + grid.tileSize - 1) / grid.tileSize);
    data.tilesZ = std::max(1, (cellsZ + grid.tileSize - 1) / grid.tileSize);
    // Multiplied in 64 bits, since the product of two large tile counts could overflow an int.
    // Checked before any tile is rasterised.
    if (int64_t{data.tilesX} * data.tilesZ > NavMeshData::MAX_TILES) {
        error = fmt::format("{} x {} tiles is more than {}; use a larger tileSize or cellSize", data.tilesX,
                            data.tilesZ, NavMeshData::MAX_TILES);
        return false;
    }

    TileRasteriser rasteriser(geometry, grid, data);
    for (int z = 0; z < data.tilesZ; ++z) {
        for (int x = 0; x < data.tilesX; ++x) {
            if (!rasteriser.BuildTile(x, z, error)) {
                return false;
            }
        }
    }
    // Single tiles may be empty, but a build in which no tile produced a layer is reported as a
    // failure.
    if (data.layers.empty()) {
        error = "no walkable area (check the slope, the agent size and the geometry's areas)";
        return false;
    }
    return true;
}

}  // namespace engine
