#pragma once

#include <string>

#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshSettings.h"

namespace engine {

class NavGeometry;

// Rasterises walkable geometry into tile cache layers with Recast. Tiles are built one after
// the other on the calling thread; a 100 x 100 m level takes tens of milliseconds, which is why
// built meshes are cached.
class NavMeshBuilder {
public:
    // False, with the reason in `error`, when nothing walkable comes out or Recast fails.
    static bool Build(const NavGeometry& geometry, const NavMeshSettings& settings, NavMeshData& data,
                      std::string& error);
};

}  // namespace engine
