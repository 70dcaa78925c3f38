#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/core/Singleton.h"
#include "game/enemies/Bullet.h"
#include "game/pools/PoolType.h"

// Registers the pools of the enemy side's projectiles when created and hands them out to every
// shooter (enemies, bosses, vehicles) at the scene root.
class PoolPresenter : public Singleton<PoolPresenter> {
    QUIVER_COMPONENT(PoolPresenter)

public:
    static void Reflect(auto& type) {
        type.Field("enemyBullet", &PoolPresenter::enemyBullet)
            .Field("bulletCount", &PoolPresenter::bulletCount)
            .Field("enemyArrow", &PoolPresenter::enemyArrow)
            .Field("arrowCount", &PoolPresenter::arrowCount);
    }

    // Null when the pool has no template (logged once by the pool manager).
    Bullet* SpawnEnemyBullet(const glm::vec3& position, const glm::quat& rotation);
    Bullet* SpawnEnemyArrow(const glm::vec3& position, const glm::quat& rotation);

protected:
    void Awake() override;

private:
    void Register(PoolType type, const engine::Ref<Bullet>& original, int count);

    engine::Ref<Bullet> enemyBullet;
    int bulletCount = 1;
    engine::Ref<Bullet> enemyArrow;
    int arrowCount = 1;
};
