#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// How a navigation mesh is built: the agent it is made for and the resolution of the voxel grid
// that Recast rasterises the walkable geometry into. Lengths are metres, angles degrees.
struct NavMeshSettings {
    float agentRadius = 0.5f;   // Walls are kept this far from the walkable area. [Limit: > 0]
    float agentHeight = 2.0f;   // Ceilings lower than this block walking. [Limit: > 0]
    float stepHeight = 0.4f;    // Ledges up to this high are stepped over. [Limit: >= 0]
    float maxSlope = 45.0f;     // Steeper triangles are not walkable. [Limit: 0..90]
    float cellSize = 0.2f;      // Horizontal voxel size. [Limit: > 0]
    float cellHeight = 0.1f;    // Vertical voxel size. [Limit: > 0]
    int tileSize = 64;          // Cells per tile side; obstacles rebuild whole tiles. [Limit: 16..128]
    // Run-time capacities, sized once when the mesh is loaded; not part of the built data.
    int maxObstacles = 128;     // [Limit: 1..4096]
    int maxAgents = 64;         // [Limit: 1..1024]

    // Replaces values outside their limits by the defaults, reporting each one as an error that
    // names `owner` (the object holding the settings) and the field. True when all were fine.
    bool Sanitize(std::string_view owner);
    // Mixes the values that change the built mesh into a hash (FNV-1a, 64 bits).
    uint64_t Hash(uint64_t seed) const;
};

}  // namespace engine
