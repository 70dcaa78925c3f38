#pragma once

#include <vector>

namespace engine {

class NavMeshAgent;
class NavMeshWorld;
class OffMeshLink;

// Navigation lines for the renderer's debug overlay (DebugDraw): polygon edges of the mesh in
// blue, links in orange with a post at each end, agents' paths in green. Only called while
// DebugDraw is enabled.
class NavMeshDebugDraw {
public:
    static void Mesh(const NavMeshWorld& world);
    static void Links(const std::vector<OffMeshLink*>& links);
    static void AgentPath(const NavMeshAgent& agent);
};

}  // namespace engine
