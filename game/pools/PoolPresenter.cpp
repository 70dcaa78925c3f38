/*
 * Fills the two enemy projectile pools from their templates on Awake, then serves each spawn
 * request through PoolManager. Both pools hold Bullet components and differ only in id, template
 * and count.
 */
#include "game/pools/PoolPresenter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/pools/PoolManager.h"

void PoolPresenter::Awake() {
    Register(PoolType::EnemyBullet, enemyBullet, bulletCount);
    Register(PoolType::EnemyArrow, enemyArrow, arrowCount);
}

void PoolPresenter::Register(PoolType type, const engine::Ref<Bullet>& original, int count) {
    PoolManager* pools = PoolManager::Instance();
    // Added even when the template is missing, so the id is known and a later Spawn fails in the
    // pool, for want of a template, rather than in the lookup.
    pools->AddPool(type, true);
    if (const Bullet* bullet = original.Get()) {
        pools->Populate(static_cast<int>(type), bullet->GetGameObject(), count);
    } else {
        engine::Log::Warning("PoolPresenter on \"{}\": no projectile template for pool {}", Name(),
                             PoolTypeName(static_cast<int>(type)));
    }
}

Bullet* PoolPresenter::SpawnEnemyBullet(const glm::vec3& position, const glm::quat& rotation) {
    return PoolManager::Instance()->Spawn<Bullet>(static_cast<int>(PoolType::EnemyBullet), position, rotation);
}

Bullet* PoolPresenter::SpawnEnemyArrow(const glm::vec3& position, const glm::quat& rotation) {
    return PoolManager::Instance()->Spawn<Bullet>(static_cast<int>(PoolType::EnemyArrow), position, rotation);
}
