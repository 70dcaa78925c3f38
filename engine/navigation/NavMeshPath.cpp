/*
 * Measures a path along its straight segments, giving zero for fewer than two corners, and resets
 * it to an invalid, empty one.
 */
#include "engine/navigation/NavMeshPath.h"

#include <glm/geometric.hpp>

namespace engine {

float NavMeshPath::Length() const {
    float length = 0.0f;
    for (size_t i = 1; i < _corners.size(); ++i) {
        length += glm::distance(_corners[i - 1], _corners[i]);
    }
    return length;
}

void NavMeshPath::ClearCorners() {
    _corners.clear();
    _polygons.clear();
    _status = NavMeshPathStatus::PathInvalid;
}

}  // namespace engine
