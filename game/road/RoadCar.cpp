/*
 * Runs a chase car from waiting to wreck. Awake starts a random drift around the starting point;
 * StartMove replaces it with a drive to a fight position, where EndMove releases the riders and
 * starts a sideways sway. Hits shed parts until health runs out, and a dead driver sends the car
 * to its ditch. These endings meet in BlowUp, which _isDead lets through once. Movement goes
 * through the Rigidbody in routines, and _wiggleCor holds the drift, sway or ditch run.
 */
#include "game/road/RoadCar.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Rotation.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/physics/Physics.h"
#include "game/enemies/EnemyBody.h"
#include "game/road/CarPart.h"
#include "game/road/WheelRotate.h"

namespace {

// Routines treat this distance as arrived; the easing moves cover only a fraction of the gap per
// step and would otherwise creep on for a long time.
constexpr float ARRIVAL_DISTANCE = 1.0f;
constexpr float TURN_RATE = 3.0f;
constexpr float GROUND_RAY_LENGTH = 5.0f;

// Goes through the rider's EnemyBody when there is one, and otherwise calls Dead directly.
void KillOutright(Enemy& rider) {
    if (EnemyBody* body = rider.EnemyBodyComp()) {
        body->ForceDead();
    } else {
        rider.Dead();
    }
}

}  // namespace

void RoadCar::Awake() {
    _rb = GetComponent<engine::Rigidbody>();
    _wheelRotate = GetComponent<WheelRotate>();
    const engine::Rigidbody* rb = _rb.Get();
    // The starting rotation is the heading the car returns to after each manoeuvre, and the
    // starting position is the centre of the waiting drift.
    _startDirection = rb != nullptr ? rb->Rotation() : GetTransform().Rotation();
    _startPosition = rb != nullptr ? rb->Position() : GetTransform().Position();
    if (Enemy* driver = _driver.Get()) {
        driver->OnDead.Subscribe<&RoadCar::LoseControl>(this);
        // He drives; he never turns to fight.
        driver->SetSpecialConditionsToAggro(true);
    }
    // Riders turn hostile when their car reaches its place, not when the wave's fight starts.
    for (const engine::Ref<Enemy>& passenger : _passengers) {
        if (Enemy* rider = passenger.Get()) {
            rider->SetSpecialConditionsToAggro(true);
        }
    }
    _wiggleCor = StartRoutine(ChaoticMovement());
}

void RoadCar::Update() {
    engine::RaycastHit hit;
    const engine::Transform& transform = GetTransform();
    // Remembers the road piece below the car for LeaveOnRoad. A ray that misses keeps the last
    // piece, so a short hop off the ground does not lose it.
    if (engine::Physics::Raycast(transform.Position(), -transform.Up(), GROUND_RAY_LENGTH, _groundLayer, hit,
                                 engine::QueryTriggers::Ignore)) {
        _roadPart = &hit.collider->GetGameObject().GetTransform();
    }
}

void RoadCar::StartRotate(const glm::quat& target) {
    // Stops the previous turn first, since two Rotate routines would pull the body toward
    // different headings.
    if (_rotateCor.IsSet()) {
        StopRoutine(_rotateCor);
    }
    _rotateCor = StartRoutine(Rotate(target));
}

engine::Routine RoadCar::Rotate(glm::quat target) {
    for (;;) {
        engine::Rigidbody* rb = _rb.Get();
        if (rb == nullptr) {
            co_return;
        }
        const glm::quat current = rb->Rotation();
        // The absolute value is needed because a quaternion and its negative are the same
        // rotation.
        if (std::abs(glm::dot(current, target)) > 1.0f - 1e-6f || engine::rotation::Angle(current, target) <= 1.0f) {
            co_return;
        }
        // Closes a share of the remaining angle per frame, so the turn slows near its end: at 0.02
        // seconds per frame the share is 0.06.
        rb->MoveRotation(engine::rotation::Lerp(current, target, GetTime().DeltaTime() * TURN_RATE));
        co_await engine::WaitNextFrame();
    }
}

// Drifts between random points around _startPosition while the car waits. The offsets are added to
// the start, not to the current position, so the drift does not wander away over time.
engine::Routine RoadCar::ChaoticMovement() {
    for (;;) {
        engine::Random& random = GetEngine().Rng();
        const float forwardBack = std::lerp(backOffset, forwardOffset, random.Value());
        const float leftRight = std::lerp(leftOffset, rightOffset, random.Value());
        engine::Rigidbody* rb = _rb.Get();
        if (rb == nullptr) {
            co_return;
        }
        const float sideways = _startPosition.z + leftRight - rb->Position().z;
        // Steers 3 degrees per unit of sideways travel, capped at 10: 2 units give 6 degrees, 5
        // units give 10.
        float yaw = std::clamp(sideways * 3.0f, -10.0f, 10.0f);
        _targetPosition = {_startPosition.x + forwardBack, _startPosition.y, _startPosition.z + leftRight};
        if (rb->Position().x <= _targetPosition.x) {
            // Falling back along the road: straight, and no lane change over a long way.
            yaw = 0.0f;
            if (std::abs(sideways) > 10.0f) {
                // Aiming at the car's current z cancels the lane change for this leg.
                _targetPosition.z = rb->Position().z;
            }
        }
        StartRotate(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) * _startDirection);
        bool turnedBack = false;
        float distance = glm::distance(rb->Position(), _targetPosition);
        while (distance > ARRIVAL_DISTANCE) {
            rb = _rb.Get();
            if (rb == nullptr) {
                co_return;
            }
            // The clamp keeps a long frame from carrying the car past the target.
            const float t = std::clamp(GetTime().DeltaTime() * _wiggleMoveSpeed, 0.0f, 1.0f);
            rb->MovePosition(rb->Position() + (_targetPosition - rb->Position()) * t);
            if (distance < 4.0f && !turnedBack) {
                turnedBack = true;
                // Straightens out over the last 4 units, once per leg.
                StartRotate(_startDirection);
            }
            distance = glm::distance(rb->Position(), _targetPosition);
            co_await engine::WaitNextFrame();
        }
        // Needed even when the new point is already within arrival distance: the inner loop is
        // then skipped, and without this wait the outer loop would spin without giving up the
        // frame.
        co_await engine::WaitNextFrame();
    }
}

// Takes the car out of its waiting drift and sends it to a random spot around the fight position.
// The ditch and the position are stored before the early return, because LoseControl and BlowUp
// read them later.
void RoadCar::StartMove(const ::FightPosition& fightPosition, engine::Transform* ditchPosition) {
    _ditchPosition = ditchPosition;
    _fightPosition = fightPosition;
    engine::Random& random = GetEngine().Rng();
    const float dx = random.Range(-fightPosition._rangeX, fightPosition._rangeX);
    const float dz = random.Range(-fightPosition._rangeZ, fightPosition._rangeZ);
    if (_wiggleCor.IsSet()) {
        // The drift must end here, or it would keep pulling the body back toward the starting
        // point while Move drives it away.
        StopRoutine(_wiggleCor);
        _wiggleCor = {};
    }
    const engine::Transform* place = fightPosition.Transform.Get();
    engine::Trace::Event("RoadCar", "StartMove").Field("name", Name()).Field("position", place != nullptr ? place->Name() : "");
    if (place == nullptr || !GetGameObject().ActiveInHierarchy()) {
        return;
    }
    const glm::vec3 at = place->Position();
    // The spread applies to x and z only: with _rangeX 2, a place at x 10 gives a target between 8
    // and 12, at the place's own height.
    StartRoutine(Move(glm::vec3(at.x + dx, at.y, at.z + dz)));
}

// Drives in a straight line at constant speed on fixed steps. The direction is computed once, so
// the target must not move during the drive.
engine::Routine RoadCar::Move(glm::vec3 target) {
    engine::Rigidbody* rb = _rb.Get();
    if (rb == nullptr) {
        co_return;
    }
    const glm::vec3 direction = glm::normalize(target - rb->Position());
    // Looks along the negated direction, so the body's forward axis points against the travel.
    StartRotate(engine::rotation::LookRotation(-direction));
    bool turnedBack = false;
    float distance = glm::distance(rb->Position(), target);
    while (distance > ARRIVAL_DISTANCE) {
        rb = _rb.Get();
        if (rb == nullptr) {
            co_return;
        }
        rb->MovePosition(rb->Position() + direction * (GetTime().FixedDeltaTime() * _speed));
        if (distance < 10.0f && !turnedBack) {
            turnedBack = true;
            // Begins turning back to the starting heading within 10 units, so the turn overlaps
            // the last stretch of the drive.
            StartRotate(_startDirection);
        }
        distance = glm::distance(rb->Position(), target);
        co_await engine::WaitFixedStep();
    }
    EndMove();
}

void RoadCar::EndMove() {
    for (const engine::Ref<Enemy>& passenger : _passengers) {
        if (Enemy* rider = passenger.Get()) {
            // Awake set this condition to hold the riders back; it is cleared before StartAggro is
            // called.
            rider->SetSpecialConditionsToAggro(false);
            rider->StartAggro();
        }
    }
    _wiggleCor = StartRoutine(Wiggle());
}

engine::Routine RoadCar::Wiggle() {
    engine::Rigidbody* rb = _rb.Get();
    if (rb == nullptr) {
        co_return;
    }
    const glm::vec3 start = rb->Position();
    float side = -1.0f;
    _targetPosition = {start.x, start.y, start.z + side * GetEngine().Rng().Range(minAmplitude, maxAmplitude)};
    for (;;) {
        for (;;) {
            rb = _rb.Get();
            if (rb == nullptr) {
                co_return;
            }
            if (glm::distance(rb->Position(), _targetPosition) <= ARRIVAL_DISTANCE) {
                break;
            }
            const float t = std::clamp(GetTime().DeltaTime() * _wiggleSpeed, 0.0f, 1.0f);
            rb->MovePosition(rb->Position() + (_targetPosition - rb->Position()) * t);
            co_await engine::WaitNextFrame();
        }
        co_await engine::WaitNextFrame();
        side = -side;
        // Measured from start.z, not from the current z, so uneven random amplitudes do not add up
        // to a sideways drift.
        _targetPosition.z = start.z + side * GetEngine().Rng().Range(minAmplitude, maxAmplitude);
    }
}

// Moves an object from the car to the road piece last seen below it, so that it no longer depends
// on the car's object, which BlowUp deactivates.
void RoadCar::LeaveOnRoad(engine::Transform& object) const {
    object.SetParent(_roadPart.Get(), true);
}

void RoadCar::GetHit() {
    if (_isDead) {
        return;
    }
    --_health;
    if (!_detachableCarParts.empty()) {
        // The upper bound must be exclusive, as the result is used directly as an index: three
        // parts give 0, 1 or 2.
        const int index = GetEngine().Rng().Range(0, static_cast<int>(_detachableCarParts.size()));
        CarPart* part = _detachableCarParts[static_cast<size_t>(index)].Get();
        // Erased before use so that BlowUp, which walks the same list, does not knock this part
        // off a second time. An entry whose part is gone is dropped as well.
        _detachableCarParts.erase(_detachableCarParts.begin() + index);
        if (part != nullptr) {
            engine::Trace::Event("RoadCar", "PartOff").Field("name", Name()).Field("part", part->Name());
            part->DestroyPart(GetTransform().Position());
            LeaveOnRoad(part->GetTransform());
        }
    }
    // Checked after the part flies off, so the last hit sheds its part and then blows up the car.
    if (_health <= 0) {
        BlowUp("hits");
    }
}

void RoadCar::GetCriticalHit() {
    _health = 0;
    BlowUp("critical");
}

void RoadCar::GetCriticalHit(Aggressor& aggressor) {
    (void)aggressor;
    GetCriticalHit();
}

// Runs when the driver dies. A car that has not been through StartMove has no ditch and explodes
// on the spot; otherwise it swerves off and explodes there, with its passengers aboard until then.
void RoadCar::LoseControl(Aggressor& driver) {
    if (_isDead) {
        return;
    }
    _isLoseControl = true;
    engine::Trace::Event("RoadCar", "DriverDead").Field("name", Name());
    const engine::Transform* ditch = _ditchPosition.Get();
    if (ditch == nullptr) {
        BlowUp("driver");
        return;
    }
    // Unsubscribed before KillOutright, so that a further death event from the driver cannot enter
    // this method again.
    driver.OnDead.Unsubscribe<&RoadCar::LoseControl>(this);
    if (Enemy* rider = _driver.Get()) {
        KillOutright(*rider);
        LeaveOnRoad(rider->GetTransform());
    }
    if (_wiggleCor.IsSet()) {
        // Ends the sway, which would otherwise pull the car back from its way to the ditch.
        StopRoutine(_wiggleCor);
    }
    _wiggleCor = StartRoutine(MoveToDitch(ditch->Position()));
}

// Works like Move but does not straighten the car at the end, and arrival blows it up instead of
// starting the fight.
engine::Routine RoadCar::MoveToDitch(glm::vec3 target) {
    engine::Rigidbody* rb = _rb.Get();
    if (rb == nullptr) {
        co_return;
    }
    const glm::vec3 direction = glm::normalize(target - rb->Position());
    StartRotate(engine::rotation::LookRotation(-direction));
    float distance = glm::distance(rb->Position(), target);
    while (distance > ARRIVAL_DISTANCE) {
        rb = _rb.Get();
        if (rb == nullptr) {
            co_return;
        }
        rb->MovePosition(rb->Position() + direction * (GetTime().FixedDeltaTime() * _ditchSpeed));
        distance = glm::distance(rb->Position(), target);
        co_await engine::WaitFixedStep();
    }
    BlowUp("ditch");
}

void RoadCar::Dead() {
    BlowUp("dead");
}

void RoadCar::BlowUp(std::string_view cause) {
    if (_isDead) {
        return;
    }
    // Set before anything else because the steps below can call back: OnDead listeners run, and a
    // blast that hits the car's own parts leads to GetHit, which now returns at once.
    _isDead = true;
    engine::Trace::Event("RoadCar", "Explode").Field("name", Name()).Field("cause", cause);
    // CarWave listens here, so the position is freed and a replacement may be sent before this car
    // has come apart.
    OnDead.Raise(*this);

    // Halts the movement and turning routines before the car is taken apart; the handles are then
    // cleared because they no longer refer to running routines.
    StopAllRoutines();
    _wiggleCor = {};
    _rotateCor = {};
    PartsOff();
    if (WheelRotate* wheels = _wheelRotate.Get()) {
        wheels->Deactivate();
    }
    // Swaps one set of collider objects for the convex set before the pieces are knocked loose.
    for (const engine::Ref<engine::GameObject>& collider : _colliders) {
        if (engine::GameObject* object = collider.Get()) {
            object->SetActive(false);
        }
    }
    for (const engine::Ref<engine::GameObject>& collider : _convexColliders) {
        if (engine::GameObject* object = collider.Get()) {
            object->SetActive(true);
        }
    }
    if (const Explose* blast = _explose.Get()) {
        const engine::Transform* at = _exploseFxPosition.Get();
        Explose& copy = engine::Instantiate(*blast, at != nullptr ? at->Position() : GetTransform().Position(),
                                            engine::rotation::IDENTITY);
        copy.Activate(_damage, _radius, _power, GetComponent<engine::Collider>());
        // The blast is moved to the road so that it stays with the place of the explosion.
        LeaveOnRoad(copy.GetTransform());
    }
    if (Enemy* driver = _driver.Get()) {
        // Removed first, since killing the driver could otherwise call LoseControl from inside the
        // explosion.
        driver->OnDead.Unsubscribe<&RoadCar::LoseControl>(this);
        KillOutright(*driver);
        LeaveOnRoad(driver->GetTransform());
    }
    for (const engine::Ref<Enemy>& passenger : _passengers) {
        if (Enemy* rider = passenger.Get()) {
            KillOutright(*rider);
            LeaveOnRoad(rider->GetTransform());
        }
    }
    engine::Transform* point = _explosePoint.Get();
    // Pieces are kicked along the up axis of the fight position's transform, or of the explosion
    // point when the car has no such transform.
    engine::Transform* forDirection = _fightPosition.Transform.Get() != nullptr ? _fightPosition.Transform.Get() : point;
    auto knockOff = [&](CarPart* part) {
        if (part == nullptr) {
            return;
        }
        // Without an explosion point the pieces get a radial blast from the car's own position
        // instead.
        if (point != nullptr) {
            part->DestroyPart(*point, *forDirection);
        } else {
            part->DestroyPart(GetTransform().Position());
        }
        LeaveOnRoad(part->GetTransform());
    };
    // Holds only the parts that earlier hits have not already removed.
    for (const engine::Ref<CarPart>& part : _detachableCarParts) {
        knockOff(part.Get());
    }
    for (const engine::Ref<CarPart>& part : _otherCarParts) {
        knockOff(part.Get());
    }
    knockOff(_mainPart.Get());
    // Comes last: pieces and riders still parented to the car would go inactive with it.
    GetGameObject().SetActive(false);
}

// Handles one car running into another. Pieces already knocked off are ignored here, as CarPart
// deals with flying debris itself, and so are the car's own parts.
void RoadCar::OnTriggerEnter(engine::Collider& other) {
    if (_isDead) {
        return;
    }
    CarPart* part = other.GetGameObject().GetComponent<CarPart>();
    if (part == nullptr || part->Destroyed() || part->Car() == nullptr || part->Car() == this) {
        return;
    }
    // The struck car blows up first, then this one. If that explosion has already destroyed this
    // car, the BlowUp below returns without effect.
    part->GetCriticalDamage(false);
    _health = 0;
    BlowUp("collision");
}
