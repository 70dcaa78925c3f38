#pragma once

#include "engine/core/Ref.h"
#include "game/enemies/Enemy.h"

class BossBody;

// The big armoured enemy: an ordinary soldier in its running and shooting, whose armour and body
// hits all cost one point of its boss health (BossBody) instead of a limb.
class BossBigEnemy : public Enemy {
    QUIVER_COMPONENT(BossBigEnemy)

public:
    static void Reflect(auto& type) { Enemy::Reflect(type); }

    void LoseArmorPart() override;
    void Dead() override;

    BossBody* GetBossBody() const { return _bossBody.Get(); }

protected:
    void Awake() override;

private:
    engine::Ref<BossBody> _bossBody;
};
