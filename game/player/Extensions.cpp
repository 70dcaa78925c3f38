/*
 * Measures how far an agent has to go, either along the corners of its path or straight to a
 * point.
 */
#include "game/player/Extensions.h"

#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"

float Extensions::GetPathRemainingDistance(const engine::NavMeshAgent& navMeshAgent) {
    // The -1 is below any arrival distance, so a caller must check the path's status before
    // comparing.
    if (navMeshAgent.PathPending() || navMeshAgent.PathStatus() == engine::NavMeshPathStatus::PathInvalid) {
        return -1.0f;
    }
    const auto& corners = navMeshAgent.Path().Corners();
    if (corners.empty()) {
        return -1.0f;
    }
    float length = 0.0f;
    // Corners (0,0,0), (3,0,0), (3,0,4) give 3 + 4 = 7; a single corner gives 0.
    for (size_t i = 1; i < corners.size(); ++i) {
        length += glm::distance(corners[i - 1], corners[i]);
    }
    return length;
}

float Extensions::GetPathRemainingDistance(const engine::NavMeshAgent& navMeshAgent, const glm::vec3& targetPoint) {
    return glm::distance(navMeshAgent.GetTransform().Position(), targetPoint);
}
