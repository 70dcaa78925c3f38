#pragma once

#include <vector>

#include "engine/core/Color.h"

namespace engine {

class NavMeshAgent;
class NavMeshWorld;
class OffMeshLink;

// Navigation lines for the renderer's debug overlay (DebugDraw): polygon edges of the mesh in
// blue, links in orange with a post at each end, agents' paths in green. Only called while
// DebugDraw is enabled.
class NavMeshDebugDraw {
public:
    static constexpr Color MESH_COLOR{0.2f, 0.5f, 1.0f, 0.8f};
    static constexpr Color LINK_COLOR{1.0f, 0.6f, 0.1f, 1.0f};
    static constexpr Color PATH_COLOR{0.2f, 1.0f, 0.3f, 1.0f};

    static void Mesh(const NavMeshWorld& world);
    static void Links(const std::vector<OffMeshLink*>& links);
    static void AgentPath(const NavMeshAgent& agent);
};

}  // namespace engine
