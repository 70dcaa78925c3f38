#pragma once

#include <limits>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

// Queries and settings of the current physics world, for code that has no world at hand. With no
// world every query finds nothing.
//
// Queries see transforms as they are now: moves made since the last step are brought into the
// world first. They may run anywhere, contact callbacks included, and allocate nothing once the
// result vectors have grown to their working size (the caller keeps and reuses them). A collider
// matches a mask by its own object's layer. Whether triggers are reported follows `triggers`;
// UseGlobal reads QueriesHitTriggers, true by default.
class Physics {
public:
    static constexpr LayerMask ALL_LAYERS{0xFFFFFFFFu};
    // Everything but the "Ignore Raycast" layer (2).
    static constexpr LayerMask DEFAULT_RAYCAST_LAYERS{~(1u << 2)};
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

    Physics() = delete;

    // The nearest collider along the ray within maxDistance metres. `direction` need not be unit
    // length; a zero direction finds nothing. `hit` is written only on success.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                        RaycastHit& hit, QueryTriggers triggers = QueryTriggers::UseGlobal);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = INFINITE_DISTANCE, LayerMask mask = DEFAULT_RAYCAST_LAYERS,
                        QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Every collider along the ray, nearest first (equal distances in creation order); `hits` is
    // cleared first. Returns the count.
    static size_t RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                             std::vector<RaycastHit>& hits, QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Every collider touching the sphere, each once, in creation order; `colliders` is cleared
    // first. Returns the count.
    static size_t OverlapSphere(const glm::vec3& center, float radius, LayerMask mask,
                                std::vector<Collider*>& colliders, QueryTriggers triggers = QueryTriggers::UseGlobal);

    // Metres per second squared, (0, -9.81, 0) by default.
    static glm::vec3 Gravity();
    static void SetGravity(const glm::vec3& gravity);
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    // Brings moved transforms into the world now.
    static void SyncTransforms();
};

}  // namespace engine
