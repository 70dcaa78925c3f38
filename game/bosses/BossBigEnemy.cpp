/*
 * Sends a lost armour part to the boss body as one hit on its health, and traces the death the
 * first time Dead() is called.
 */
#include "game/bosses/BossBigEnemy.h"

#include "engine/core/Trace.h"
#include "game/bosses/BossBody.h"

void BossBigEnemy::Awake() {
    Enemy::Awake();
    _bossBody = GetComponent<BossBody>();
}

void BossBigEnemy::LoseArmorPart() {
    if (BossBody* body = _bossBody.Get()) {
        body->GetDamage();
    }
}

void BossBigEnemy::Dead() {
    if (!IsDead()) {
        engine::Trace::Event("Boss", "Dead").Field("name", Name());
    }
    Enemy::Dead();
}
