/*
 * Sets up one pool per effect at Awake and then serves spawn requests from those pools. The public
 * spawn methods differ only in the pool type they pass to Spawn and in what they return: some give
 * the caller the copy's particle system or transform to adjust, the others return nothing. Awake
 * has to run before a spawn, because it registers and fills the pools.
 */
#include "game/effects/FxPresenter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/pools/PoolManager.h"

void FxPresenter::Awake() {
    PoolManager* pools = PoolManager::Instance();
    // Pairs each pool type with the field that configures it; a new effect needs a row here as
    // well as its field and spawn method.
    const std::pair<PoolType, const FxPoolData*> effects[] = {
        {PoolType::EnemyBodyPart, &enemyBodyPartFx}, {PoolType::EnemyHit, &enemyHitFx},
        {PoolType::EnemyHeadshot, &enemyHeadshotFx}, {PoolType::IceBox, &iceBoxFx},
        {PoolType::FireBox, &fireBoxFx},             {PoolType::ExploseBox, &exploseBoxFx},
        {PoolType::GunShoot, &gunShootFx},           {PoolType::PlayerShoot, &playerShootFx},
    };
    for (const auto& [type, data] : effects) {
        // The pool is registered even when its template is missing, so an unset effect costs a
        // warning and the loop carries on with the rest.
        pools->AddPool(type, true);
        if (const engine::ParticleSystem* particle = data->particle.Get()) {
            // Copies are made from the object that carries the particle system, StartSpawnAmount
            // of them before play needs any.
            pools->Populate(static_cast<int>(type), particle->GetGameObject(), data->StartSpawnAmount);
        } else {
            engine::Log::Warning("FxPresenter on \"{}\": no effect template for pool {}", Name(),
                                 PoolTypeName(static_cast<int>(type)));
        }
    }
}

// The pool manager is keyed by plain integers, hence the cast. The result can be null, which
// callers that use the copy have to check.
engine::GameObject* FxPresenter::Spawn(PoolType type, const glm::vec3& position, const glm::quat& rotation) {
    return PoolManager::Instance()->Spawn(static_cast<int>(type), position, rotation);
}

engine::ParticleSystem* FxPresenter::SpawnEnemyBodyPartFx(const glm::vec3& position, const glm::quat& rotation) {
    engine::GameObject* copy = Spawn(PoolType::EnemyBodyPart, position, rotation);
    // Null when no copy was handed out or the copy has no particle system of its own.
    return copy != nullptr ? copy->GetComponent<engine::ParticleSystem>() : nullptr;
}

void FxPresenter::SpawnEnemyHitFx(const glm::vec3& position, const glm::quat& rotation) {
    Spawn(PoolType::EnemyHit, position, rotation);
}

void FxPresenter::SpawnEnemyHeadshotFx(const glm::vec3& position, const glm::quat& rotation) {
    Spawn(PoolType::EnemyHeadshot, position, rotation);
}

void FxPresenter::SpawnIceBoxFx(const glm::vec3& position, const glm::quat& rotation) {
    Spawn(PoolType::IceBox, position, rotation);
}

void FxPresenter::SpawnFireBoxFx(const glm::vec3& position, const glm::quat& rotation) {
    Spawn(PoolType::FireBox, position, rotation);
}

void FxPresenter::SpawnExploseBoxFx(const glm::vec3& position, const glm::quat& rotation) {
    Spawn(PoolType::ExploseBox, position, rotation);
}

engine::Transform* FxPresenter::SpawnGunShootFx(const glm::vec3& position, const glm::quat& rotation) {
    engine::GameObject* copy = Spawn(PoolType::GunShoot, position, rotation);
    // The caller may move, turn or scale the returned transform, but the copy still belongs to its
    // pool.
    return copy != nullptr ? &copy->GetTransform() : nullptr;
}

engine::Transform* FxPresenter::SpawnPlayerShootFx(const glm::vec3& position, const glm::quat& rotation) {
    engine::GameObject* copy = Spawn(PoolType::PlayerShoot, position, rotation);
    return copy != nullptr ? &copy->GetTransform() : nullptr;
}
