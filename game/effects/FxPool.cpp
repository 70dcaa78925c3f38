#include "game/effects/FxPool.h"

#include "engine/core/GameObject.h"
#include "game/pools/PoolManager.h"

void FxPool::Awake() {
    _particleSystem = GetComponent<engine::ParticleSystem>();
}

void FxPool::OnSpawn() {
    _handedOut = true;
    StartRoutine(DespawnCheck());
}

void FxPool::OnDespawn() {
    _handedOut = false;
    StopAllRoutines();
}

void FxPool::OnDisable() {
    // Still active itself but switched off: an ancestor went inactive (a bow put away with its
    // shot flash on it). Not while its scene is going, when its pool goes too.
    const engine::GameObject& object = GetGameObject();
    if (_handedOut && object.ActiveSelf() && !object.IsDestroyQueued() && object.GetScene().IsLoaded()) {
        Despawn();
    }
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
