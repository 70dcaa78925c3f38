#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

// A built navigation mesh as the tile cache stores it: the grid it was built on and one
// compressed layer per tile and height level. This is what the mesh cache writes beside a scene;
// loading it needs no rasterisation, only the (cheap) polygon build of each tile.
struct NavMeshData {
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

    // The cache file format. Reading checks every size against the file, so a damaged or
    // foreign file is refused with a reason, never trusted.
    bool WriteFile(const std::filesystem::path& path, std::string& error) const;
    bool ReadFile(const std::filesystem::path& path, std::string& error);
};

}  // namespace engine
