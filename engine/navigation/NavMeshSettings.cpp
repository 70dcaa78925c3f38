/*
 * Checks a settings object in place, field by field against the struct's own defaults, and feeds
 * the fields that shape the mesh to a hash in a fixed order.
 */
#include "engine/navigation/NavMeshSettings.h"

#include "engine/core/Log.h"
#include "engine/navigation/NavHash.h"

namespace engine {
namespace {

// Both ends of the range count as inside. A NaN fails the comparison, so it is replaced like any
// other outlier.
template <typename T>
bool Check(std::string_view owner, std::string_view field, T& value, T low, T high, T fallback) {
    if (value >= low && value <= high) {
        return true;
    }
    Log::Error("Navigation mesh settings of '{}': field '{}' is {}, outside {}..{}; using {}", owner, field, value,
               low, high, fallback);
    value = fallback;
    return false;
}

}  // namespace

bool NavMeshSettings::Sanitize(std::string_view owner) {
    const NavMeshSettings defaults;
    constexpr float LARGE = 1e4f;
    constexpr float TINY = 1e-3f;
    bool ok = true;
    // The &= does not short-circuit, so a bad field never hides a later one: cellSize 0 and
    // tileSize 8 are both reported and become 0.2 and 64.
    ok &= Check(owner, "agentRadius", agentRadius, TINY, LARGE, defaults.agentRadius);
    ok &= Check(owner, "agentHeight", agentHeight, TINY, LARGE, defaults.agentHeight);
    ok &= Check(owner, "stepHeight", stepHeight, 0.0f, LARGE, defaults.stepHeight);
    ok &= Check(owner, "maxSlope", maxSlope, 0.0f, 90.0f, defaults.maxSlope);
    ok &= Check(owner, "cellSize", cellSize, 0.01f, LARGE, defaults.cellSize);
    ok &= Check(owner, "cellHeight", cellHeight, 0.01f, LARGE, defaults.cellHeight);
    ok &= Check(owner, "tileSize", tileSize, 16, 128, defaults.tileSize);
    ok &= Check(owner, "maxObstacles", maxObstacles, 1, 4096, defaults.maxObstacles);
    ok &= Check(owner, "maxAgents", maxAgents, 1, 1024, defaults.maxAgents);
    return ok;
}

uint64_t NavMeshSettings::Hash(uint64_t seed) const {
    NavHash hash(seed);
    // Reordering these calls can change the hash of the same settings.
    hash.Add(agentRadius).Add(agentHeight).Add(stepHeight).Add(maxSlope).Add(cellSize).Add(cellHeight).Add(tileSize);
    return hash.Value();
}

}  // namespace engine
