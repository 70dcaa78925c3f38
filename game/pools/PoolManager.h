#pragma once

#include <map>
#include <memory>

#include "game/core/Singleton.h"
#include "game/pools/Pool.h"
#include "game/pools/PoolType.h"

// Owns every pool of the level, keyed by the integer value of PoolType. Calls with an id that was
// never registered change nothing (and say so in the log).
class PoolManager : public Singleton<PoolManager> {
    QUIVER_COMPONENT(PoolManager)

public:
    // The pool under `id`, made if needed; with `reparent` a new pool gets a holder object
    // "Pool:<type>" under "[POOLS]". An existing pool is returned as it is.
    Pool& AddPool(int id, bool reparent);
    Pool& AddPool(PoolType id, bool reparent) { return AddPool(static_cast<int>(id), reparent); }
    Pool* Populate(int id, const engine::GameObject& original, int amount);
    engine::GameObject* Spawn(int id, const glm::vec3& position, const glm::quat& rotation,
                              engine::Transform* parent = nullptr);
    // The component T on the handed-out copy, or null (the copy stays in use).
    template <typename T>
    T* Spawn(int id, const glm::vec3& position, const glm::quat& rotation, engine::Transform* parent = nullptr) {
        engine::GameObject* copy = Spawn(id, position, rotation, parent);
        return copy ? copy->GetComponent<T>() : nullptr;
    }
    void Despawn(int id, engine::GameObject& object);
    void ClearPool(int id);

    const std::map<int, std::unique_ptr<Pool>>& PoolList() const { return poolList; }

private:
    Pool* Find(int id, const char* operation);

    std::map<int, std::unique_ptr<Pool>> poolList;
};
