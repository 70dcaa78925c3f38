#pragma once

// Conversions between our GLM values and Bullet's. Internal to engine/physics: only the physics
// sources include Bullet.

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine::bullet {

inline btVector3 ToBt(const glm::vec3& value) {
    return {value.x, value.y, value.z};
}

inline btQuaternion ToBt(const glm::quat& value) {
    return {value.x, value.y, value.z, value.w};
}

inline glm::vec3 ToGlm(const btVector3& value) {
    return {value.x(), value.y(), value.z()};
}

inline glm::quat ToGlm(const btQuaternion& value) {
    return glm::quat(value.w(), value.x(), value.y(), value.z());
}

inline btTransform ToBt(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

}  // namespace engine::bullet
