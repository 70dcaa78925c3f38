/*
 * Routes calls by integer id to the pool registered under it. AddPool must come first, then
 * Populate to give the pool its template, and after that Spawn and Despawn; the later calls look
 * the pool up through Find, which logs an unknown id and returns null.
 */
#include "game/pools/PoolManager.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

Pool& PoolManager::AddPool(int id, bool reparent) {
    const auto found = poolList.find(id);
    if (found != poolList.end()) {
        return *found->second;
    }
    Pool& pool = *poolList.emplace(id, std::make_unique<Pool>()).first->second;
    if (!reparent) {
        return pool;
    }
    // The root is looked up by name, so the first pool with a holder creates it and later ones
    // share it.
    engine::GameObject* pools = GetEngine().Scenes().FindGameObject("[POOLS]");
    if (pools == nullptr) {
        pools = &engine::CreateGameObject("[POOLS]");
    }
    engine::GameObject& holder = engine::CreateGameObject("Pool:" + PoolTypeName(id), &pools->GetTransform());
    pool.SetParent(&holder.GetTransform());
    return pool;
}

Pool* PoolManager::Find(int id, const char* operation) {
    const auto found = poolList.find(id);
    if (found == poolList.end()) {
        engine::Log::Error("PoolManager: {} on pool {}, which is not registered", operation, PoolTypeName(id));
        return nullptr;
    }
    return found->second.get();
}

Pool* PoolManager::Populate(int id, const engine::GameObject& original, int amount) {
    Pool* pool = Find(id, "Populate");
    if (pool != nullptr) {
        // The copies wait at the world origin, unrotated (glm takes w first); Spawn gives each its
        // real pose.
        pool->Populate(original, amount, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), nullptr);
    }
    return pool;
}

engine::GameObject* PoolManager::Spawn(int id, const glm::vec3& position, const glm::quat& rotation,
                                       engine::Transform* parent) {
    Pool* pool = Find(id, "Spawn");
    if (pool == nullptr) {
        return nullptr;
    }
    engine::GameObject* copy = pool->Spawn(position, rotation, parent);
    engine::Trace::Event("PoolManager", "Spawn").Field("pool", PoolTypeName(id));
    return copy;
}

void PoolManager::Despawn(int id, engine::GameObject& object) {
    if (Pool* pool = Find(id, "Despawn")) {
        pool->Despawn(object);
        engine::Trace::Event("PoolManager", "Despawn").Field("pool", PoolTypeName(id));
    }
}

void PoolManager::ClearPool(int id) {
    if (Pool* pool = Find(id, "ClearPool")) {
        // Emptied before it is erased, since dropping the Pool alone would leave its copies in the
        // scene. Afterwards the id is unknown until AddPool is called again.
        pool->ClearPool();
        poolList.erase(id);
    }
}
