#pragma once

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine::rotation {

// No rotation at all (what effects spawned "without rotation" get).
inline constexpr glm::quat IDENTITY{1.0f, 0.0f, 0.0f, 0.0f};

// The rotation that turns +Z to `forward` and keeps +Y as close to `up` as it can. When forward
// is (nearly) parallel to up, +Z (or, failing that, +X) stands in for up, so the result is still
// a proper rotation facing `forward`. A zero forward gives the identity.
inline glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0}) {
    const float length = glm::length(forward);
    if (length < 1e-6f) {
        return glm::quat(1, 0, 0, 0);
    }
    const glm::vec3 f = forward / length;
    glm::vec3 u = up;
    for (const glm::vec3& fallback : {up, glm::vec3(0, 0, 1), glm::vec3(1, 0, 0)}) {
        u = fallback;
        if (glm::length(glm::cross(u, f)) > 1e-4f) {
            break;
        }
    }
    // Left-handed: right = up × forward.
    const glm::vec3 r = glm::normalize(glm::cross(u, f));
    const glm::vec3 trueUp = glm::cross(f, r);
    glm::mat3 basis;
    basis[0] = r;
    basis[1] = trueUp;
    basis[2] = f;
    return glm::normalize(glm::quat_cast(basis));
}

// The angle between two rotations in degrees, in [0, 180].
inline float Angle(const glm::quat& a, const glm::quat& b) {
    const float dot = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return dot > 1.0f - 1e-6f ? 0.0f : glm::degrees(2.0f * std::acos(dot));
}

// The normalised linear blend from a to b (t clamped to [0, 1]), along the shorter way round.
inline glm::quat Lerp(const glm::quat& a, glm::quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (glm::dot(a, b) < 0.0f) {
        b = -b;
    }
    const glm::quat blend(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
    const float length = glm::length(blend);
    return length < 1e-9f ? b : blend / length;
}

// `current` turned towards `target` by at most `maxRadians`, keeping its length (a direction, not
// a point). Opposite directions turn about an axis across them, +Y first.
inline glm::vec3 RotateTowards(const glm::vec3& current, const glm::vec3& target, float maxRadians) {
    const float length = glm::length(current);
    const float targetLength = glm::length(target);
    if (length < 1e-6f || targetLength < 1e-6f) {
        return current;
    }
    const glm::vec3 from = current / length;
    const glm::vec3 to = target / targetLength;
    const float angle = std::acos(std::clamp(glm::dot(from, to), -1.0f, 1.0f));
    if (angle <= maxRadians) {
        return to * length;
    }
    glm::vec3 axis = glm::cross(from, to);
    if (glm::length(axis) < 1e-6f) {
        axis = glm::cross(from, glm::vec3(0, 1, 0));
        if (glm::length(axis) < 1e-6f) {
            axis = glm::cross(from, glm::vec3(1, 0, 0));
        }
    }
    return glm::angleAxis(maxRadians, glm::normalize(axis)) * from * length;
}

// The angle between two directions in degrees, in [0, 180].
inline float AngleBetween(const glm::vec3& a, const glm::vec3& b) {
    const float lengths = glm::length(a) * glm::length(b);
    if (lengths < 1e-12f) {
        return 0.0f;
    }
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f)));
}

}  // namespace engine::rotation
