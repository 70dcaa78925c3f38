#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/ParticleSystem.h"
#include "game/pools/IPoolable.h"
#include "game/pools/PoolType.h"

// On each pooled effect template: once handed out, it checks every second (game time) whether its
// particle effect has stopped and then gives its object back to the pool `poolType`. A looping
// effect that never stops is never given back, unless the object it was parented to is switched
// off: an effect hidden that way goes back at once, since its check stops with it.
class FxPool : public engine::Component, public IPoolable {
    QUIVER_COMPONENT(FxPool)

public:
    static void Reflect(auto& type) { type.Field("poolType", &FxPool::poolType); }

    static constexpr float CHECK_INTERVAL = 1.0f;

    void OnSpawn() override;
    void OnDespawn() override;
    virtual void Despawn();

    PoolType GetPoolType() const { return poolType; }
    engine::ParticleSystem* GetParticleSystem() const { return _particleSystem.Get(); }

protected:
    void Awake() override;
    void OnDisable() override;

    PoolType poolType = PoolType::EnemyHit;
    engine::Ref<engine::ParticleSystem> _particleSystem;

private:
    engine::Routine DespawnCheck();

    bool _handedOut = false;
};
