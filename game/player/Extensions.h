#pragma once

#include <glm/vec3.hpp>

#include "engine/navigation/NavMeshAgent.h"

// Path lengths of a navigation agent, as the hero's walk measures its arrival.
class Extensions {
public:
    // The length of the agent's current path, corner to corner (a partial path like a complete
    // one), or -1 while it is being computed, when it is invalid or when it has no corners.
    static float GetPathRemainingDistance(const engine::NavMeshAgent& navMeshAgent);
    // The straight-line distance from the agent's position to `targetPoint`.
    static float GetPathRemainingDistance(const engine::NavMeshAgent& navMeshAgent, const glm::vec3& targetPoint);
};
