/*
 * Turns navigation state into coloured line segments for DebugDraw and keeps nothing between
 * calls. The mesh comes from Detour's tiles, links from their end points and paths from their
 * corners. Mesh and path lines are raised by LIFT, while links stand on posts instead.
 */
#include "engine/navigation/NavMeshDebugDraw.h"

#include <recastnavigation/DetourNavMesh.h>

#include "engine/core/DebugDraw.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/navigation/OffMeshLink.h"

namespace engine {
namespace {

// Lines sit a little above the surface so the floor does not hide them.
constexpr glm::vec3 LIFT{0.0f, 0.05f, 0.0f};

glm::vec3 Vertex(const dtMeshTile& tile, unsigned short index) {
    const float* v = &tile.verts[index * 3];
    return glm::vec3(v[0], v[1], v[2]) + LIFT;
}

}  // namespace

void NavMeshDebugDraw::Mesh(const NavMeshWorld& world) {
    const dtNavMesh& mesh = world.Mesh();
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        // The tile array has a fixed number of slots, and an unused slot has no header.
        const dtMeshTile* tile = mesh.getTile(t);
        if (tile == nullptr || tile->header == nullptr) {
            continue;
        }
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            // Detour stores a link as a two-vertex polygon; Links draws those.
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) {
                continue;
            }
            for (int v = 0; v < poly.vertCount; ++v) {
                const unsigned short from = poly.verts[v];
                // The modulo closes the outline: in a triangle, vertex 2 joins vertex 0. An edge
                // shared by two polygons is drawn twice.
                const unsigned short to = poly.verts[(v + 1) % poly.vertCount];
                DebugDraw::AddLine(Vertex(*tile, from), Vertex(*tile, to), MESH_COLOR);
            }
        }
    }
}

void NavMeshDebugDraw::Links(const std::vector<OffMeshLink*>& links) {
    const glm::vec3 post{0.0f, 0.5f, 0.0f};
    for (const OffMeshLink* link : links) {
        if (!link->IsLive()) {
            continue;
        }
        const glm::vec3 start = link->StartPosition();
        const glm::vec3 end = link->EndPosition();
        DebugDraw::AddLine(start + post, end + post, LINK_COLOR);
        DebugDraw::AddLine(start, start + post, LINK_COLOR);
        DebugDraw::AddLine(end, end + post, LINK_COLOR);
    }
}

void NavMeshDebugDraw::AgentPath(const NavMeshAgent& agent) {
    if (!agent.HasPath()) {
        return;
    }
    const auto& corners = agent.Path().Corners();
    // Starting at 1 draws nothing for an empty or single-corner path.
    for (size_t i = 1; i < corners.size(); ++i) {
        DebugDraw::AddLine(corners[i - 1] + LIFT, corners[i] + LIFT, PATH_COLOR);
    }
}

}  // namespace engine
