/*
 * Runs the fight as a chain of routines: StartAggro() starts the climb, the climb's end starts the
 * first turn and the bobbing, and a gunner's death after that starts another turn. The sign given
 * to a turn names its phase: 1 for the left gunner, -1 for the right one, 0 for facing forward.
 * Completing the forward turn sets _canGetDamage, without which GetDamage() refuses hits. The
 * third accepted hit starts the fall, and CheckPosition() ends it by calling Dead(), which
 * explodes once and switches the object off.
 */
#include "game/bosses/BossHelicopter.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Rotation.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "game/SceneChecks.h"
#include "game/bosses/HelicopterBlades.h"
#include "game/bosses/HelicopterShoot.h"
#include "game/enemies/Enemy.h"
#include "game/projectiles/Explose.h"

void BossHelicopter::StartAggro() {
    if (_isDead) {
        return;
    }
    if (!_specialConditionsToAggro) {
        // Listeners run inside Raise() and may kill the boss or change the special condition, so
        // both flags are read again after it.
        OnStartAggro.Raise();
        if (_isDead) {
            return;
        }
    }
    if (_specialConditionsToAggro) {
        return;
    }
    if (const engine::Transform* body = _helicopter.Get()) {
        // The directions are stored once, before any turn, so later turns aim at fixed world
        // directions instead of ones that rotate with the body.
        rightPosition = body->Right();
        leftPosition = -rightPosition;
        forwardPosition = body->Forward();
        _rb = body->GetGameObject().GetComponent<engine::Rigidbody>();
    }
    StartRoutine(FlyUp());
    // A gunner already dead falls free now; the climb's end skips his phase.
    if (Enemy* left = _leftPassanger.Get()) {
        left->OnDead.Subscribe<&BossHelicopter::LeftPassangerDied>(this);
        if (left->IsDead()) {
            Detach(left);
        }
    }
    if (Enemy* right = _rightPassanger.Get()) {
        right->OnDead.Subscribe<&BossHelicopter::RightPassangerDied>(this);
        if (right->IsDead()) {
            Detach(right);
        }
    }
}

engine::Routine BossHelicopter::FlyUp() {
    TracePhase("climb");
    _climbing = true;
    if (HelicopterBlades* blades = _blades.Get()) {
        blades->Activate();
    }
    if (HelicopterBlades* blades = _miniBlades.Get()) {
        blades->Activate();
    }
    for (;;) {
        engine::Transform* body = _helicopter.Get();
        const engine::Transform* target = _flyPosition.Get();
        // Without a body or a hover point the climb ends here, and the first phase still starts
        // below.
        if (body == nullptr || target == nullptr) {
            break;
        }
        const glm::vec3 toTarget = target->Position() - body->Position();
        const float distance = glm::length(toTarget);
        if (distance <= ARRIVAL_DISTANCE) {
            break;
        }
        // The distance is above ARRIVAL_DISTANCE here, so dividing by it is sound. The minimum
        // keeps a long frame from passing the point; at speed 1 a frame of 0.02 s moves the body
        // by 0.02.
        const float step = std::min(distance, _flySpeed * GetTime().DeltaTime());
        body->SetPosition(body->Position() + toTarget / distance * step);
        co_await engine::WaitNextFrame();
    }
    // Gunners that died before or during the climb have no phase: start the first living one's.
    _climbing = false;
    StartTurn(FirstLivingGunnerSign());
    StartRoutine(Wiggle());
}

// An unset gunner counts as dead, so with neither gunner set the boss turns forward and opens to
// hits right after the climb.
float BossHelicopter::FirstLivingGunnerSign() const {
    const Enemy* left = _leftPassanger.Get();
    if (left != nullptr && !left->IsDead()) {
        return 1.0f;
    }
    const Enemy* right = _rightPassanger.Get();
    if (right != nullptr && !right->IsDead()) {
        return -1.0f;
    }
    return 0.0f;
}

std::string_view BossHelicopter::PhaseOf(float sign) {
    // The callers pass exactly 1, -1 or 0, never a computed value, so comparing floats for
    // equality works here and in the turn.
    if (sign == 1.0f) {
        return "left gunner";
    }
    return sign == -1.0f ? "right gunner" : "vulnerable";
}

void BossHelicopter::StartTurn(float sign) {
    // Two turns at once would pull the body towards different targets each frame, so the old one
    // is stopped first.
    if (_rotationCor.IsSet()) {
        StopRoutine(_rotationCor);
        _rotationCor = {};
    }
    if (GetGameObject().ActiveInHierarchy()) {
        _rotationCor = StartRoutine(RotateToDirection(sign));
    }
}

engine::Routine BossHelicopter::RotateToDirection(float sign) {
    // Once open to hits the boss stays so, whichever way a late gunner's death turns it.
    if (!_canGetDamage && sign != 0.0f) {
        TracePhase(PhaseOf(sign));
    }
    // To show its left side, the body faces its starting right. With the default directions it
    // turns from (0, 0, 1) to (1, 0, 0), which brings its left side round to (0, 0, 1).
    const glm::vec3 target = sign == 1.0f ? rightPosition : sign == -1.0f ? leftPosition : forwardPosition;
    // It turns about the world's up axis only: a half turn between the two sides must not tip it
    // over through the vertical.
    for (;;) {
        engine::Transform* body = _helicopter.Get();
        if (body == nullptr) {
            co_return;
        }
        const glm::vec3 forward = body->Forward();
        // The signed angle in the horizontal plane, in radians: from (0, 0, 1) to (1, 0, 0) the
        // cross product's y is 1 and the dot product 0, which gives +90 degrees. The sign picks
        // the shorter way round.
        const float angle = std::atan2(glm::cross(forward, target).y, forward.x * target.x + forward.z * target.z);
        if (std::abs(glm::degrees(angle)) <= FACING_TOLERANCE_DEGREES) {
            break;
        }
        // _speedRotate is in radians per second: at 1 and a frame of 0.02 s the step is at most
        // 0.02, about 1.15 degrees. The clamp also stops the last step from passing the target.
        const float maxStep = _speedRotate * GetTime().DeltaTime();
        const float step = std::clamp(angle, -maxStep, maxStep);
        body->SetRotation(glm::angleAxis(step, glm::vec3(0, 1, 0)) * body->Rotation());
        co_await engine::WaitNextFrame();
    }
    // The phase begins only when the turn is complete, so a turn stopped by StartTurn() never
    // starts its gunner or the cannon.
    if (sign == 1.0f) {
        if (Enemy* left = _leftPassanger.Get()) {
            left->StartAttackInFight();
        }
    } else if (sign == -1.0f) {
        if (Enemy* right = _rightPassanger.Get()) {
            right->StartAttackInFight();
        }
    } else {
        if (!_canGetDamage) {
            TracePhase("vulnerable");
        }
        _canGetDamage = true;
        if (HelicopterShoot* gun = _helicopterShoot.Get()) {
            gun->StartShoot();
        }
    }
}

void BossHelicopter::Detach(Enemy* passenger) {
    if (passenger != nullptr) {
        passenger->GetTransform().SetParent(nullptr, true);
    }
}

void BossHelicopter::LeftPassangerDied(Aggressor& passenger) {
    (void)passenger;
    Detach(_leftPassanger.Get());
    if (_climbing) {
        return;  // the climb's end picks the phase
    }
    // The right gunner's side, unless he died while the left one's phase was still to come (in
    // the climb): then nobody is left to wait for, and the boss faces forward.
    const Enemy* right = _rightPassanger.Get();
    const bool rightAlive = right != nullptr && !right->IsDead();
    // Once the boss is open to hits, the left gunner's death turns it to -1 even if the right one
    // is dead; before that, only a living right gunner does.
    StartTurn(rightAlive || _canGetDamage ? -1.0f : 0.0f);
}

void BossHelicopter::RightPassangerDied(Aggressor& passenger) {
    (void)passenger;
    Detach(_rightPassanger.Get());
    // This turn does not look at the left gunner: if the right one dies first after the climb, the
    // boss still faces forward and opens to hits.
    if (!_climbing) {
        StartTurn(0.0f);
    }
}

engine::Routine BossHelicopter::Wiggle() {
    const engine::Transform* start = _helicopter.Get();
    if (start == nullptr) {
        co_return;
    }
    StartRoutine(WigglePosition(start->Position()));
    for (;;) {
        engine::Transform* body = _helicopter.Get();
        if (body == nullptr) {
            co_return;
        }
        // Each frame covers a share of the remaining gap, so the body eases towards its target: at
        // speed 0.3 and 0.02 s the share is 0.006. The upper limit of 1 makes a very long frame
        // land on the target instead of beyond it.
        const float share = std::clamp(GetTime().DeltaTime() * _wiggleSpeed, 0.0f, 1.0f);
        body->SetPosition(body->Position() + (_targetPosition - body->Position()) * share);
        co_await engine::WaitNextFrame();
    }
}

// Offsets are measured from the fixed start point, so they do not add up over time. The sign flips
// before its first use, so the first target is below: from a height of 10 with the default
// amplitudes the targets lie between 9.0 and 9.7, then between 10.3 and 11.0, and so on.
engine::Routine BossHelicopter::WigglePosition(glm::vec3 startPosition) {
    float sign = 1.0f;
    for (;;) {
        sign = -sign;
        const float offset = GetEngine().Rng().Range(minAmplitude, maxAmplitude);
        _targetPosition = startPosition + glm::vec3(0, sign * offset, 0);
        co_await engine::WaitGameSeconds(WIGGLE_PERIOD);
    }
}

void BossHelicopter::GetDamage(int damage, bool byArrow) {
    (void)damage;
    (void)byArrow;
    if (!_canGetDamage || _invulnerability || _isDead) {
        TraceHit(false, hitCount);
        return;
    }
    _invulnerability = true;
    // The old count selects the step, as 0, 1 or 2. The boss is not dead while it falls, so a hit
    // after the immunity ends is still accepted and counted, but it matches no branch.
    const int before = hitCount++;
    TraceHit(true, hitCount);
    if (before == 0) {
        ShowHit();
        StartRoutine(ChangeModelWait(HitColorTime()));
    } else if (before == 1) {
        ShowHit();
        _smokeCor = StartRoutine(StartSmoke());
    } else if (before == 2) {
        if (HelicopterShoot* gun = _helicopterShoot.Get()) {
            gun->StopShoot();
        }
        ShowHit();
        Fall();
    }
    if (GetGameObject().ActiveInHierarchy()) {
        StartRoutine(ReturnVulnerability());
    }
}

void BossHelicopter::Freeze(float time, bool byArrow) {
    (void)time;
    // A freeze is one ordinary hit here; its time is dropped and nothing is held still.
    GetDamage(1, byArrow);
}

engine::Routine BossHelicopter::ReturnVulnerability() {
    co_await engine::WaitGameSeconds(IMMUNITY_TIME);
    _invulnerability = false;
}

engine::Routine BossHelicopter::ChangeModelWait(float time) {
    // The wait lasts as long as the hit colour, so the intact model can show its flash before it
    // is hidden.
    co_await engine::WaitGameSeconds(time);
    ChangeModel();
}

void BossHelicopter::ChangeModel() {
    if (engine::GameObject* model = normalModel.Get()) {
        model->SetActive(false);
    }
    if (engine::GameObject* model = destroyModel.Get()) {
        model->SetActive(true);
    }
}

engine::Routine BossHelicopter::StartSmoke() {
    co_await engine::WaitGameSeconds(_timeBeforeSmoke);
    if (engine::ParticleSystem* smoke = _smoke.Get()) {
        smoke->GetGameObject().SetActive(true);
    }
}

void BossHelicopter::Fall() {
    TracePhase("falling");
    engine::Rigidbody* body = _rb.Get();
    // StartAggro() normally fills this reference; if it is empty, the body is searched again.
    if (body == nullptr) {
        if (const engine::Transform* helicopter = _helicopter.Get()) {
            _rb = body = helicopter->GetGameObject().GetComponent<engine::Rigidbody>();
        }
    }
    if (body != nullptr) {
        // The mesh collider goes before the body turns dynamic; many physics engines accept a
        // triangle mesh only on static or kinematic bodies.
        if (engine::MeshCollider* mesh = body->GetGameObject().GetComponent<engine::MeshCollider>()) {
            engine::Destroy(mesh);
        }
    }
    StartRoutine(CheckPosition());
    if (body != nullptr) {
        body->SetUseGravity(true);
        body->SetIsKinematic(false);
    }
}

engine::Routine BossHelicopter::CheckPosition() {
    float falling = 0.0f;
    float still = 0.0f;
    for (;;) {
        const engine::Transform* body = _helicopter.Get();
        if (body == nullptr) {
            co_return;
        }
        const engine::Transform* destroy = _destroyPosition.Get();
        // Tested before the rest timer, so a body already below the height explodes at that
        // height. With no _destroyPosition set, only rest or the timeout ends the fall.
        if (destroy != nullptr && body->Position().y < destroy->Position().y) {
            break;
        }
        falling += GetTime().DeltaTime();
        const engine::Rigidbody* rb = _rb.Get();
        // Without a Rigidbody nothing can fall, so it counts as slow and the wait ends after
        // REST_TIME.
        const bool slow = rb == nullptr || glm::length(rb->Velocity()) < REST_SPEED;
        // One fast frame resets the timer, so the rest must be unbroken. The slow start of a fall
        // does not trigger it: under ordinary gravity the speed passes 0.3 m/s in about 0.03 s.
        still = slow ? still + GetTime().DeltaTime() : 0.0f;
        if (still >= REST_TIME || falling >= FALL_TIMEOUT) {
            engine::Log::Warning("BossHelicopter on \"{}\": its fall ended above _destroyPosition; it explodes where it is",
                                 PathInScene(GetGameObject()));
            // Makes ExplosionPoint() return the saved spot instead of the height of
            // _destroyPosition, which the body did not reach.
            _cameToRest = true;
            _explosePoint = body->Position();
            break;
        }
        co_await engine::WaitNextFrame();
    }
    Dead();
}

glm::vec3 BossHelicopter::ExplosionPoint() const {
    if (_cameToRest) {
        return _explosePoint;
    }
    // The blast is placed under or over this object at the height of _destroyPosition: from (4,
    // 20, 7) with a height of 2 it goes to (4, 2, 7). A frame may carry the body well below that
    // height before CheckPosition() notices.
    const glm::vec3 own = GetTransform().Position();
    const engine::Transform* destroy = _destroyPosition.Get();
    return {own.x, destroy != nullptr ? destroy->Position().y : own.y, own.z};
}

void BossHelicopter::Dead() {
    Boss::Dead();
    // Boss::Dead() runs on every call; what follows runs once.
    if (_explosed) {
        return;
    }
    _explosed = true;
    if (_smokeCor.IsSet()) {
        StopRoutine(_smokeCor);
        _smokeCor = {};
    }
    if (engine::ParticleSystem* smoke = _smoke.Get()) {
        smoke->GetGameObject().SetActive(false);
    }
    if (const Explose* blast = _explose.Get()) {
        const engine::Collider* own = GetComponent<engine::Collider>();
        // The blast is given this object's collider, or the helicopter body's when this object has
        // none.
        if (own == nullptr && _helicopter.Get() != nullptr) {
            own = _helicopter->GetGameObject().GetComponent<engine::Collider>();
        }
        Explose& copy = engine::Instantiate(*blast, ExplosionPoint(), engine::rotation::IDENTITY);
        copy.Activate(_damage, _radius, _power, own);
    }
    // Comes last because it switches the object off; the blast is a separate instance by then.
    DeadFinish();
}

void BossHelicopter::DeadFinish() {
    GetGameObject().SetActive(false);
}
