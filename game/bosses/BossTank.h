#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/bosses/Boss.h"
#include "game/bosses/TankShoot.h"
#include "game/projectiles/Explose.h"



// The tank: started by its wave, it rolls its body (`_tank`) straight to `_targetPosition` with
// its "Move" clip playing, untouchable on the way; there it stops, opens itself to damage and
// starts its gun. Each accepted hit costs one point of `_health` and is followed by half a second
// in which hits are ignored; at zero it blows up where its body stands. Freezing does nothing.
class BossTank : public Boss {
    QUIVER_COMPONENT(BossTank)

public:
    static void Reflect(auto& type) {
        Boss::Reflect(type);
        type.Field("_health", &BossTank::_health)
            .Field("_speed", &BossTank::_speed)
            .Field("_explose", &BossTank::_explose)
            .Field("_damage", &BossTank::_damage)
            .Field("_radius", &BossTank::_radius)
            .Field("_power", &BossTank::_power)
            .Field("_tank", &BossTank::_tank)
            .Field("_tankShoot", &BossTank::_tankShoot)
            .Field("_animator", &BossTank::_animator)
            .Field("_targetPosition", &BossTank::_targetPosition);
    }

    static constexpr int MoveAnimHash = engine::Animator::StringToHash("Move");
    // The drive ends this close to the target point, in units.
    static constexpr float ARRIVAL_DISTANCE = 1.0f;
    static constexpr float INVULNERABILITY_TIME = 0.5f;

    void StartAggro() override;
    void Dead() override;
    void DeadFinish() override;
    void GetDamage(int damage, bool byArrow) override;

    float Health() const { return _health; }
    bool Invulnerable() const { return _invulnerability; }
    bool Explosed() const { return _explosed; }
    engine::Transform* Tank() const { return _tank.Get(); }
    engine::Transform* TargetPosition() const { return _targetPosition.Get(); }
    const ::Explose* ExploseTemplate() const { return _explose.Get(); }
    ::TankShoot* GetTankShoot() const { return _tankShoot.Get(); }

protected:
    void Awake() override;

private:
    engine::Routine Move();
    engine::Routine ReturnVulnerability();

    float _health = 5.0f;
    float _speed = 10.0f;
    engine::Ref<::Explose> _explose;
    int _damage = 5;
    float _radius = 5.0f;
    float _power = 500.0f;
    bool _explosed = false;
    engine::Ref<engine::Transform> _tank;
    engine::Ref<TankShoot> _tankShoot;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Transform> _targetPosition;
    int hitCount = 0;
    bool _invulnerability = false;
    float _startHealth = 5.0f;
};
