#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// Idle copies of one template, deactivated and parked under a holder, handed out last-in
// first-out. When none is idle the pool grows by MultiplyCountPool copies at once and never
// shrinks. Owned by PoolManager; not a scene object itself.
class Pool {
public:
    // Records the template and makes `amount` idle copies at `position` (world, or local to the
    // holder when `parent` is given: it chooses the placement only, it is not the copies' parent).
    Pool& Populate(const engine::GameObject& original, int amount, const glm::vec3& position,
                   const glm::quat& rotation, engine::Transform* parent);
    void SetParent(engine::Transform* parent) { parentPool = parent; }
    // Null when the pool has no template.
    engine::GameObject* Spawn(const glm::vec3& position, const glm::quat& rotation, engine::Transform* parent);
    // Does not check that the copy came from this pool or is in use: give each copy back once.
    void Despawn(engine::GameObject& copy);
    // Destroys every copy this pool made, in use or idle; the template stays.
    void ClearPool();

    engine::Transform* ParentPool() const { return parentPool.Get(); }
    size_t IdleCount() const { return poolObjectsStack.size(); }
    size_t CopyCount() const { return poolObjectsList.size(); }
    int MultiplyCountPool() const { return multiplyCountPool; }

private:
    engine::Ref<engine::Transform> parentPool;
    engine::Ref<engine::GameObject> _template;
    std::vector<engine::Ref<engine::GameObject>> poolObjectsStack;
    std::vector<engine::Ref<engine::GameObject>> poolObjectsList;
    int multiplyCountPool = 5;
};
