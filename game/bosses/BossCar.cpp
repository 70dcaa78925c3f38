/*
 * Counts accepted hits and takes the car one step closer to its end with each, leaving the model
 * swap, the smoke and the end of the immunity to timed routines. Critical hits and freezes come in
 * through GetDamage() too. The third hit raises OnDriverDead, kills the driver and calls Dead(),
 * where _explosed keeps the blast and the switch-off from happening twice.
 */
#include "game/bosses/BossCar.h"

#include "engine/core/Rotation.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/bosses/BossShoot.h"
#include "game/bosses/Driver.h"

void BossCar::Awake() {
    Boss::Awake();
    // The cannon on the car falls silent with its driver.
    if (BossShoot* cannon = GetComponent<BossShoot>()) {
        OnDriverDead.Subscribe<static_cast<void (BossShoot::*)()>(&BossShoot::StopShoot)>(cannon);
    }
}

void BossCar::GetDamage(int damage, bool byArrow) {
    (void)damage;
    (void)byArrow;
    // A hit in the frame of the death (a blast that reaches the car and its driver at once, an
    // arrow behind the last one) finds the car dead and changes nothing.
    if (_invulnerability || IsDead()) {
        TraceHit(false, hitCount);
        return;
    }
    // Set before the reactions below, so a hit that arrives from inside one of those calls is
    // refused.
    _invulnerability = true;
    // The old count selects the step: 0 swaps the model, 1 lights the smoke, 2 destroys the car
    // and leaves hitCount at 3.
    const int before = hitCount;
    hitCount = before + 1;
    TraceHit(true, hitCount);
    Aggressor::GetDamage();
    ::Driver* driver = _driver.Get();
    if (before == 0) {
        ShowHit();
        if (driver != nullptr) {
            driver->GetHit();
        }
        StartRoutine(ChangeModelWait(HitColorTime()));
    } else if (before == 1) {
        ShowHit();
        if (driver != nullptr) {
            driver->GetHit();
        }
        _smokeCor = StartRoutine(StartSmoke());
    } else if (before == 2) {
        // The event goes first, so the cannon subscribed in Awake() is stopped before the driver
        // dies and the car is switched off.
        OnDriverDead.Raise();
        DriverDead();
        Dead();
    }
    if (IsDead()) {
        return;
    }
    if (GetGameObject().ActiveInHierarchy()) {
        StartRoutine(ReturnVulnerability());
    }
}

void BossCar::Freeze(float time, bool byArrow) {
    (void)time;
    if (IsDead()) {
        return;
    }
    // The driver is frozen even when the immunity makes GetDamage() refuse the hit that follows.
    if (::Driver* driver = _driver.Get()) {
        driver->Freeze(DRIVER_FREEZE_TIME);
    }
    GetDamage(1, byArrow);
}

void BossCar::Dead() {
    Boss::Dead();
    if (_explosed) {
        return;
    }
    _explosed = true;
    // The second hit's smoke may still be waiting for its delay or may already be lit: the routine
    // is stopped for the first case, the object switched off for the second.
    if (_smokeCor.IsSet()) {
        StopRoutine(_smokeCor);
        _smokeCor = {};
    }
    if (engine::ParticleSystem* smoke = _smoke.Get()) {
        smoke->GetGameObject().SetActive(false);
    }
    // The blast is a separate copy, made while the car is still active; DeadFinish() switches the
    // car off afterwards.
    if (const ::Explose* blast = _explose.Get()) {
        ::Explose& copy = engine::Instantiate(*blast, GetTransform().Position(), engine::rotation::IDENTITY);
        copy.Activate(_damage, _radius, _power, GetComponent<engine::Collider>());
    }
    DeadFinish();
}

void BossCar::DeadFinish() {
    GetGameObject().SetActive(false);
}

void BossCar::DriverDead() {
    if (::Driver* driver = _driver.Get()) {
        driver->Dead();
    }
}

void BossCar::ChangeModel() {
    if (engine::GameObject* intact = normalModel.Get()) {
        intact->SetActive(false);
    }
    if (engine::GameObject* damaged = destroyModel.Get()) {
        damaged->SetActive(true);
    }
    engine::Trace::Event("BossCar", "ChangeModel").Field("name", Name());
}

engine::Routine BossCar::ChangeModelWait(float time) {
    co_await engine::WaitGameSeconds(time);
    ChangeModel();
}

engine::Routine BossCar::StartSmoke() {
    co_await engine::WaitGameSeconds(_timeBeforeSmoke);
    if (engine::ParticleSystem* smoke = _smoke.Get()) {
        smoke->GetGameObject().SetActive(true);
        engine::Trace::Event("BossCar", "Smoke").Field("name", Name());
    }
}

engine::Routine BossCar::ReturnVulnerability() {
    co_await engine::WaitGameSeconds(INVULNERABILITY_TIME);
    _invulnerability = false;
}
