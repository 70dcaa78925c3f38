/*
 * Builds a navigation mesh straight from a scene's enabled components and answers path queries on
 * it. Build takes the first enabled surface, collects its geometry, builds the tiles, sets up a
 * world with the links, then adds the carving obstacles and updates the tiles. The world is kept
 * only once all of that has worked, so after a failed Build there is none and CalculatePath
 * returns false.
 */
#include "engine/navigation/NavMeshProbe.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/common.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavArea.h"
#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/navigation/OffMeshLink.h"

namespace engine {
namespace {

// The components of type T on objects whose own flags and whose ancestors' are all on: what
// would be active once the scene starts.
template <typename T>
std::vector<const T*> EnabledInScene(const Scene& scene) {
    std::vector<const T*> found;
    for (size_t i = 0; i < scene.RootCount(); ++i) {
        if (!scene.GetRoot(i).ActiveSelf()) {
            continue;
        }
        scene.GetRoot(i).VisitSubtree(false, [&found](Component& component) {
            if (const auto* match = dynamic_cast<const T*>(&component); match != nullptr && match->Enabled()) {
                found.push_back(match);
            }
            return false;
        });
    }
    return found;
}

}  // namespace

NavMeshProbe::NavMeshProbe() = default;
NavMeshProbe::~NavMeshProbe() = default;

bool NavMeshProbe::Build(const Scene& scene, std::string& error) {
    // Dropped first, so a failure below cannot leave the mesh of an earlier scene answering
    // queries.
    _world.reset();
    const std::vector<const NavMeshSurface*> surfaces = EnabledInScene<NavMeshSurface>(scene);
    if (surfaces.empty()) {
        error = "the scene has no NavMeshSurface";
        return false;
    }
    const NavMeshSurface& surface = *surfaces.front();
    _settings = surface.Settings();
    // Works on the probe's own copy, before the agent radius goes into the build, the links and
    // the obstacle margins.
    _settings.Sanitize(surface.Name());
    NavGeometry geometry;
    surface.CollectGeometry(geometry);
    NavMeshData data;
    if (!NavMeshBuilder::Build(geometry, _settings, data, error)) {
        return false;
    }

    // Links and obstacles as NavigationSystem puts them on the mesh.
    std::vector<NavMeshWorld::Link> links;
    for (const OffMeshLink* link : EnabledInScene<OffMeshLink>(scene)) {
        if (link->Activated() && NavArea::IsValid(link->Area()) && link->Area() != NavArea::NOT_WALKABLE &&
            links.size() < NavMeshWorld::MAX_LINKS) {
            // Numbers start at 1 and count accepted links only, so skipped ones leave no gaps.
            links.push_back({link->StartPosition(), link->EndPosition(), _settings.agentRadius * 2.0f, link->Area(),
                             link->BiDirectional(), static_cast<uint32_t>(links.size() + 1)});
        }
    }
    auto world = std::make_unique<NavMeshWorld>();
    if (!world->Init(data, links, _settings.maxObstacles, 1, _settings.agentRadius * 4.0f, error)) {
        return false;
    }
    for (const NavMeshObstacle* obstacle : EnabledInScene<NavMeshObstacle>(scene)) {
        if (!obstacle->Carving()) {
            continue;
        }
        const Transform& transform = obstacle->GetTransform();
        const glm::vec3 center = transform.TransformPoint(obstacle->Center());
        // A mirrored object has a negative scale, which would turn the extents below negative.
        const glm::vec3 scale = glm::abs(transform.LossyScale());
        const float margin = _settings.agentRadius;
        if (obstacle->Shape() == NavMeshObstacleShape::Box) {
            // The margin widens the box sideways only: a size of 2 at scale 1 with an agent radius
            // of 0.5 gives half extents of 1.5, 1 and 1.5.
            const glm::vec3 half = obstacle->Size() * scale * 0.5f + glm::vec3(margin, 0.0f, margin);
            world->AddBoxObstacle(center, half, glm::radians(transform.EulerAngles().y));
        } else {
            const float height = obstacle->Height() * scale.y;
            // A cylinder stays round, so the larger horizontal scale counts: radius 0.5 at scales
            // 1 and 3 with a margin of 0.5 gives 2.
            const float radius = obstacle->Radius() * std::max(scale.x, scale.z) + margin;
            // Takes the base rather than the middle: a center at y = 1 with height 2 starts at y =
            // 0.
            world->AddCylinderObstacle(center - glm::vec3(0.0f, height * 0.5f, 0.0f), radius, height);
        }
    }
    world->UpdateTiles();
    _world = std::move(world);
    return true;
}

bool NavMeshProbe::CalculatePath(const glm::vec3& from, const glm::vec3& to, NavMeshPath& path) const {
    if (!_world) {
        // Emptied so that corners from an earlier query are not taken for an answer.
        path.ClearCorners();
        return false;
    }
    return _world->CalculatePath(from, to, path);
}

}  // namespace engine
