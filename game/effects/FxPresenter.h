#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Singleton.h"
#include "game/pools/PoolType.h"

// One pooled effect: its template (the particle effect's object) and how many copies to make up
// front.
struct FxPoolData {
    engine::Ref<engine::ParticleSystem> particle;
    int StartSpawnAmount = 0;

    static void Reflect(auto& type) {
        type.Field("particle", &FxPoolData::particle).Field("StartSpawnAmount", &FxPoolData::StartSpawnAmount);
    }
};

// The level's short particle effects, each from its own pool (registered when the presenter is
// made), spawned in world space at the scene root. The copies give themselves back (FxPool).
class FxPresenter : public Singleton<FxPresenter> {
    QUIVER_COMPONENT(FxPresenter)

public:
    static void Reflect(auto& type) {
        type.Field("enemyBodyPartFx", &FxPresenter::enemyBodyPartFx)
            .Field("enemyHitFx", &FxPresenter::enemyHitFx)
            .Field("enemyHeadshotFx", &FxPresenter::enemyHeadshotFx)
            .Field("iceBoxFx", &FxPresenter::iceBoxFx)
            .Field("fireBoxFx", &FxPresenter::fireBoxFx)
            .Field("exploseBoxFx", &FxPresenter::exploseBoxFx)
            .Field("gunShootFx", &FxPresenter::gunShootFx)
            .Field("playerShootFx", &FxPresenter::playerShootFx);
    }

    engine::ParticleSystem* SpawnEnemyBodyPartFx(const glm::vec3& position, const glm::quat& rotation);
    void SpawnEnemyHitFx(const glm::vec3& position, const glm::quat& rotation);
    void SpawnEnemyHeadshotFx(const glm::vec3& position, const glm::quat& rotation);
    void SpawnIceBoxFx(const glm::vec3& position, const glm::quat& rotation);
    void SpawnFireBoxFx(const glm::vec3& position, const glm::quat& rotation);
    void SpawnExploseBoxFx(const glm::vec3& position, const glm::quat& rotation);
    engine::Transform* SpawnGunShootFx(const glm::vec3& position, const glm::quat& rotation);
    engine::Transform* SpawnPlayerShootFx(const glm::vec3& position, const glm::quat& rotation);

protected:
    void Awake() override;

private:
    engine::GameObject* Spawn(PoolType type, const glm::vec3& position, const glm::quat& rotation);

    FxPoolData enemyBodyPartFx;
    FxPoolData enemyHitFx;
    FxPoolData enemyHeadshotFx;
    FxPoolData iceBoxFx;
    FxPoolData fireBoxFx;
    FxPoolData exploseBoxFx;
    FxPoolData gunShootFx;
    FxPoolData playerShootFx;
};
