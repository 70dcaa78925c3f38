/*
 * Remembers the scale and shared material found at Awake and puts both back whenever the effect is
 * given back.
 */
#include "game/effects/EnemyPartFxPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void EnemyPartFxPool::Awake() {
    FxPool::Awake();
    scale = GetGameObject().GetTransform().LocalScale();
    _renderer = GetComponent<engine::ParticleSystemRenderer>();
    if (const engine::ParticleSystemRenderer* renderer = _renderer.Get()) {
        material = renderer->GetSharedMaterial();
    }
}

// Restores before the base call, since that hands the object to the pool for its next use.
void EnemyPartFxPool::Despawn() {
    GetGameObject().GetTransform().SetLocalScale(scale);
    if (engine::ParticleSystemRenderer* renderer = _renderer.Get()) {
        renderer->SetSharedMaterial(material);
    }
    FxPool::Despawn();
}
