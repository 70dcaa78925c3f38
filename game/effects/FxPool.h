#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/pools/IPoolable.h"
#include "game/pools/PoolType.h"

// On each pooled effect template: once handed out, it checks every second (game time) whether its
// particle effect has stopped and then gives its object back to the pool `poolType`. A looping
// effect that never stops is never given back.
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

    PoolType poolType = PoolType::EnemyHit;
    engine::Ref<engine::ParticleSystem> _particleSystem;

private:
    engine::Routine DespawnCheck();
};

// The burst of a severed limb, which the body scales and recolours at every use: given back with
// the template's scale and material again.
class EnemyPartFxPool final : public FxPool {
    QUIVER_COMPONENT(EnemyPartFxPool)

public:
    static void Reflect(auto& type) { FxPool::Reflect(type); }

    void Despawn() override;

protected:
    void Awake() override;

private:
    glm::vec3 scale{1.0f};
    std::shared_ptr<engine::Material> material;
    engine::Ref<engine::ParticleSystemRenderer> _renderer;
};

// For pooled objects with a trail: wipes the trail at the end of the frame the object comes back
// to life in, after the pool has moved it, so no streak joins the old place to the new.
class TrailClear final : public engine::Component {
    QUIVER_COMPONENT(TrailClear)

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine ClearAtEndOfFrame();

    engine::Ref<engine::TrailRenderer> _trailRenderer;
};
