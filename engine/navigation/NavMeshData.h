#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

// A built navigation mesh as the tile cache stores it: the grid it was built on and one
// compressed layer per tile and height level. This is what the mesh cache writes beside a scene;
// loading it needs no rasterisation, only the (cheap) polygon build of each tile.
struct NavMeshData {
    // Limits of what a build makes and a cache file may hold. Detour's polygon references leave
    // 14 bits for the tile; a layer's side is one byte; the file limit is far above any level.
    static constexpr int MAX_TILES = 1 << 14;  // tilesX * tilesZ * maxLayersPerTile
    static constexpr int MAX_LAYERS_PER_TILE = 32;
    static constexpr int MAX_TILE_SIZE = 255;  // Cells, border included.
    static constexpr uintmax_t MAX_FILE_BYTES = uintmax_t{256} << 20;
    static constexpr std::string_view FILE_EXTENSION = ".navmesh";

    uint64_t hash = 0;  // Of the geometry and settings it was built from.
    glm::vec3 origin{0.0f};
    float cellSize = 0.0f;
    float cellHeight = 0.0f;
    int tileSize = 0;   // Cells per tile side.
    int tilesX = 0;
    int tilesZ = 0;
    float walkableHeight = 0.0f;  // Metres.
    float walkableRadius = 0.0f;
    float walkableClimb = 0.0f;
    float maxSimplificationError = 0.0f;
    int maxLayersPerTile = 0;
    std::vector<std::vector<uint8_t>> layers;

    float TileWorldSize() const { return static_cast<float>(tileSize) * cellSize; }

    // The cache file format. Reading checks every count and size against the limits above and
    // against the bytes left, and a checksum covers the header and the layers, so a damaged or
    // foreign file is refused with a reason (this data left unchanged), never trusted.
    bool WriteFile(const std::filesystem::path& path, std::string& error) const;
    bool ReadFile(const std::filesystem::path& path, std::string& error);
    // The same from bytes already in memory; safe on any bytes.
    bool Read(std::span<const uint8_t> bytes, std::string& error);
};

}  // namespace engine
