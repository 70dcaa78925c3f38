#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/ParticleSystem.h"
#include "game/bosses/Boss.h"
#include "game/bosses/Driver.h"
#include "game/projectiles/DamageContracts.h"
#include "game/projectiles/Explose.h"


// The armoured car: hurt from the start, through its own colliders and its driver's. Three
// accepted hits end it: the first swaps in the damaged model once the flash is over, the second
// lights the smoke after `_timeBeforeSmoke`, the third bursts the driver, stops the cannon
// (through OnDriverDead) and blows the car up. After each accepted hit the car ignores hits for
// half a second; what hits it and how hard does not matter.
class BossCar : public Boss, public IDamagable {
    QUIVER_COMPONENT(BossCar)

public:
    static void Reflect(auto& type) {
        Boss::Reflect(type);
        type.Field("_timeBeforeSmoke", &BossCar::_timeBeforeSmoke)
            .Field("_driver", &BossCar::_driver)
            .Field("_explose", &BossCar::_explose)
            .Field("_damage", &BossCar::_damage)
            .Field("_radius", &BossCar::_radius)
            .Field("_power", &BossCar::_power)
            .Field("_smoke", &BossCar::_smoke)
            .Field("normalModel", &BossCar::normalModel)
            .Field("destroyModel", &BossCar::destroyModel);
    }

    static constexpr int HITS_TO_DESTROY = 3;
    // Seconds of game time a freeze holds the driver, whatever the arrow's own time.
    static constexpr float DRIVER_FREEZE_TIME = 3.0f;
    static constexpr float INVULNERABILITY_TIME = 0.5f;

    engine::Event<> OnDriverDead;

    void GetDamage(int damage, bool byArrow) override;
    void GetCriticalDamage(bool byArrow) override { GetDamage(1, byArrow); }
    void Freeze(float time, bool byArrow) override;
    void Dead() override;
    void DeadFinish() override;

    int HitCount() const { return hitCount; }
    bool Invulnerable() const { return _invulnerability; }
    bool Explosed() const { return _explosed; }
    ::Driver* GetDriver() const { return _driver.Get(); }
    const ::Explose* ExploseTemplate() const { return _explose.Get(); }
    engine::GameObject* NormalModel() const { return normalModel.Get(); }
    engine::GameObject* DestroyModel() const { return destroyModel.Get(); }
    engine::ParticleSystem* Smoke() const { return _smoke.Get(); }

protected:
    void Awake() override;

private:
    engine::Routine ChangeModelWait(float time);
    engine::Routine StartSmoke();
    engine::Routine ReturnVulnerability();
    void DriverDead();
    void ChangeModel();

    float _timeBeforeSmoke = 0.0f;
    engine::Ref<::Driver> _driver;
    engine::Ref<::Explose> _explose;
    int _damage = 5;
    float _radius = 5.0f;
    float _power = 500.0f;
    bool _explosed = false;
    bool _invulnerability = false;
    engine::Ref<engine::ParticleSystem> _smoke;
    engine::Ref<engine::GameObject> normalModel;
    engine::Ref<engine::GameObject> destroyModel;
    int hitCount = 0;
    engine::RoutineHandle _smokeCor;
};
