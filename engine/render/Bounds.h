#pragma once

#include <limits>

#include <glm/common.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

// An axis-aligned box: centre and half size, in whatever space its owner says.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
    glm::vec3 Size() const { return extents * 2.0f; }

    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }

    bool Contains(const glm::vec3& point) const {
        const glm::vec3 offset = glm::abs(point - center);
        return offset.x <= extents.x && offset.y <= extents.y && offset.z <= extents.z;
    }

    // The box around this one after `matrix` (which may rotate and scale).
    Bounds Transformed(const glm::mat4& matrix) const {
        const glm::vec3 newCenter = glm::vec3(matrix * glm::vec4(center, 1.0f));
        glm::vec3 newExtents{0.0f};
        for (int axis = 0; axis < 3; ++axis) {
            newExtents += glm::abs(glm::vec3(matrix[axis])) * extents[axis];
        }
        return {newCenter, newExtents};
    }
};

// Grows a box point by point; an empty builder gives a zero box at the origin.
struct BoundsBuilder {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};

    void Add(const glm::vec3& point) {
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    bool Empty() const { return min.x > max.x; }
    Bounds Build() const { return Empty() ? Bounds{} : Bounds::FromMinMax(min, max); }
};

}  // namespace engine
