/*
 * Keeps two lists of the same copies: one of all copies made and one of the idle ones. Populate
 * adds new, deactivated copies to both. Spawn takes from the end of the idle list, calling
 * Populate when it is empty, and Despawn puts the copy back there. A copy in use is therefore in
 * the full list only, which is how ClearPool can still reach it.
 */
#include "game/pools/Pool.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObjects.h"
#include "game/pools/IPoolable.h"

namespace {

// The first IPoolable on the object itself, not its children.
IPoolable* PoolableOf(engine::GameObject& object) {
    return object.GetComponent<IPoolable>();
}

}  // namespace

Pool& Pool::Populate(const engine::GameObject& original, int amount, const glm::vec3& position,
                     const glm::quat& rotation, engine::Transform* parent) {
    // Remembered so that Spawn can grow the pool later without being given the original again.
    _template = const_cast<engine::GameObject*>(&original);
    // Every copy may come back at once: giving one back never grows the idle list.
    poolObjectsList.reserve(poolObjectsList.size() + static_cast<size_t>(std::max(amount, 0)));
    poolObjectsStack.reserve(poolObjectsList.capacity());
    for (int i = 0; i < amount; ++i) {
        engine::GameObject& copy = engine::Instantiate(original, position, rotation, parentPool.Get());
        if (parent == nullptr) {
            copy.GetTransform().SetPosition(position);
        } else {
            copy.GetTransform().SetLocalPosition(position);
        }
        copy.SetActive(false);
        poolObjectsStack.emplace_back(&copy);
        poolObjectsList.emplace_back(&copy);
    }
    return *this;
}

engine::GameObject* Pool::Spawn(const glm::vec3& position, const glm::quat& rotation, engine::Transform* parent) {
    // Copies destroyed behind the pool's back (with their scene, or by a caller) are dropped.
    while (!poolObjectsStack.empty() && !poolObjectsStack.back()) {
        // Only dead entries at the end are dropped; one buried deeper stays, counted by IdleCount,
        // until it surfaces. CopyCount goes on counting both.
        poolObjectsStack.pop_back();
    }
    if (poolObjectsStack.empty()) {
        if (!_template) {
            engine::Log::Error("Pool: spawn before the pool has a template");
            return nullptr;
        }
        // With a step of 5, an empty pool makes five copies, hands out one below and keeps four
        // idle.
        Populate(*_template, multiplyCountPool, position, rotation, parent);
    }
    engine::GameObject& copy = *poolObjectsStack.back();
    poolObjectsStack.pop_back();
    engine::Transform& transform = copy.GetTransform();
    // Parented before it is placed, because SetLocalPosition below is measured from the new
    // parent.
    transform.SetParent(parent, true);
    transform.SetRotation(rotation);
    copy.SetActive(true);
    if (parent == nullptr) {
        transform.SetPosition(position);
    } else {
        transform.SetLocalPosition(position);
    }
    if (IPoolable* poolable = PoolableOf(copy)) {
        poolable->OnSpawn();
    }
    return &copy;
}

void Pool::Despawn(engine::GameObject& copy) {
    copy.SetActive(false);
    if (IPoolable* poolable = PoolableOf(copy)) {
        poolable->OnDespawn();
    }
    // Without a holder the copy stays under the parent it was spawned with.
    if (parentPool) {
        copy.GetTransform().SetParent(parentPool.Get(), true);
    }
    poolObjectsStack.emplace_back(&copy);
}

void Pool::ClearPool() {
    for (const engine::Ref<engine::GameObject>& copy : poolObjectsList) {
        engine::Destroy(copy.Get());
    }
    // The template is kept, so a later Spawn on this pool would fill it again.
    poolObjectsList.clear();
    poolObjectsStack.clear();
}
