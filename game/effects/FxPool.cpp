#include "game/effects/FxPool.h"

#include "engine/core/GameObject.h"
#include "game/pools/PoolManager.h"

void FxPool::Awake() {
    _particleSystem = GetComponent<engine::ParticleSystem>();
}

void FxPool::OnSpawn() {
    StartRoutine(DespawnCheck());
}

void FxPool::OnDespawn() {
    StopAllRoutines();
}

void FxPool::Despawn() {
    if (PoolManager* pools = PoolManager::Instance()) {
        pools->Despawn(static_cast<int>(poolType), GetGameObject());
    }
}

engine::Routine FxPool::DespawnCheck() {
    while (true) {
        co_await engine::WaitGameSeconds(CHECK_INTERVAL);
        const engine::ParticleSystem* particles = _particleSystem.Get();
        if (particles != nullptr && particles->IsStopped()) {
            Despawn();
            co_return;
        }
    }
}
