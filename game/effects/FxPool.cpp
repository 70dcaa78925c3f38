#include "game/effects/FxPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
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

void EnemyPartFxPool::Awake() {
    FxPool::Awake();
    scale = GetGameObject().GetTransform().LocalScale();
    _renderer = GetComponent<engine::ParticleSystemRenderer>();
    if (const engine::ParticleSystemRenderer* renderer = _renderer.Get()) {
        material = renderer->GetSharedMaterial();
    }
}

void EnemyPartFxPool::Despawn() {
    GetGameObject().GetTransform().SetLocalScale(scale);
    if (engine::ParticleSystemRenderer* renderer = _renderer.Get()) {
        renderer->SetSharedMaterial(material);
    }
    FxPool::Despawn();
}

void TrailClear::Awake() {
    _trailRenderer = GetComponent<engine::TrailRenderer>();
}

void TrailClear::OnEnable() {
    StartRoutine(ClearAtEndOfFrame());
}

engine::Routine TrailClear::ClearAtEndOfFrame() {
    co_await engine::WaitEndOfFrame();
    if (engine::TrailRenderer* trail = _trailRenderer.Get()) {
        trail->Clear();
    }
}
