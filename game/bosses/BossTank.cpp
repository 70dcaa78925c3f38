/*
 * Runs the tank from aggro through drive and fight to its explosion. StartAggro launches Move, and
 * the end of Move sets _canGetDamage and starts the gun, so hits before then are only traced.
 * GetDamage takes one health point per accepted hit and uses _invulnerability, cleared by a timed
 * routine, to space hits out. The last point leads to Dead, which spawns the blast and switches
 * the object off.
 */
#include "game/bosses/BossTank.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Rotation.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collider.h"
#include "game/bosses/TankShoot.h"

void BossTank::StartAggro() {
    if (IsDead()) {
        return;
    }
    if (!_specialConditionsToAggro) {
        OnStartAggro.Raise();
        // A subscriber to the event may have killed the tank, so death is checked again before
        // driving.
        if (IsDead()) {
            return;
        }
        if (GetGameObject().ActiveInHierarchy()) {
            StartRoutine(Move());
        }
    }
}

engine::Routine BossTank::Move() {
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetBool(MoveAnimHash, true);
    }
    TracePhase("drive");
    for (;;) {
        // Both ends are read again after every wait: either may be gone by then.
        engine::Transform* tank = _tank.Get();
        const engine::Transform* target = _targetPosition.Get();
        // A missing end stops the drive but not the fight: the code after the loop still runs.
        if (tank == nullptr || target == nullptr) {
            break;
        }
        const glm::vec3 to = target->Position() - tank->Position();
        const float distance = glm::length(to);
        if (distance <= ARRIVAL_DISTANCE) {
            break;
        }
        // The cap prevents overshoot: at speed 10 a 0.02 s frame moves 0.2, while a 0.5 s frame
        // with 2 units left moves 2, not 5. Distance exceeds ARRIVAL_DISTANCE here, so the
        // division is never by zero.
        const float step = std::min(distance, _speed * GetTime().DeltaTime());
        tank->SetPosition(tank->Position() + to * (step / distance));
        co_await engine::WaitNextFrame();
    }
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetBool(MoveAnimHash, false);
    }
    _canGetDamage = true;
    TracePhase("fight");
    if (TankShoot* gun = _tankShoot.Get()) {
        gun->StartShoot();
    }
}

void BossTank::Awake() {
    Boss::Awake();
    // Hit numbers are counted from this value, so it must be taken before any damage.
    _startHealth = _health;
}

void BossTank::GetDamage(int damage, bool byArrow) {
    (void)damage;
    (void)byArrow;
    // Hits accepted so far: starting at 5 with 3 left gives 2, and an accepted hit is traced as 3.
    const int hits = static_cast<int>(_startHealth - _health);
    // Dead covers a hit in the frame of the death: the blast reaches the tank's own pieces too.
    if (!_canGetDamage || _invulnerability || IsDead()) {
        TraceHit(false, hits);
        return;
    }
    // Set before the calls below, so a hit they cause in turn is refused.
    _invulnerability = true;
    _health -= 1.0f;
    TraceHit(true, hits + 1);
    Aggressor::GetDamage();
    if (_health <= 0.0f) {
        Dead();
    } else {
        ShowHit();
    }
    // After a fatal hit DeadFinish has deactivated the object, so no timer is started.
    if (GetGameObject().ActiveInHierarchy()) {
        StartRoutine(ReturnVulnerability());
    }
}

engine::Routine BossTank::ReturnVulnerability() {
    co_await engine::WaitGameSeconds(INVULNERABILITY_TIME);
    _invulnerability = false;
}

void BossTank::Dead() {
    Boss::Dead();
    // Lets the blast and DeadFinish run only once, however often Dead is called.
    if (_explosed) {
        return;
    }
    _explosed = true;
    const engine::Transform* tank = _tank.Get();
    const glm::vec3 at = tank != nullptr ? tank->Position() : GetTransform().Position();
    if (const ::Explose* blast = _explose.Get()) {
        ::Explose& copy = engine::Instantiate(*blast, at, engine::rotation::IDENTITY);
        copy.Activate(_damage, _radius, _power, GetComponent<engine::Collider>());
    }
    DeadFinish();
}

void BossTank::DeadFinish() {
    GetGameObject().SetActive(false);
}
