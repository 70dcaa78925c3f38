/*
 * Turns arrow hits, freezing and crashes on one piece of a car into calls on its RoadCar, and
 * turns the piece into loose debris when the car knocks it off. Damage flows from piece to car,
 * and the car answers by calling DestroyPart, which sets destroyed; from then on the piece passes
 * no hits to its car.
 */
#include "game/road/CarPart.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneObjects.h"
#include "game/road/RoadCar.h"

void CarPart::Awake() {
    _rb = GetComponent<engine::Rigidbody>();
    if (const engine::Rigidbody* rb = _rb.Get()) {
        // Remembered because PartOff destroys the body and ReturnRb must give the new one the same
        // mass.
        _saveRbMass = rb->Mass();
    }
    if (engine::Transform* parent = _parent.Get(); parent != nullptr && !_mainPart) {
        GetTransform().SetParent(parent, true);
    }
}

void CarPart::GetDamage(int damage, bool byArrow) {
    (void)damage;
    (void)byArrow;
    RoadCar* car = _car.Get();
    if (destroyed || car == nullptr) {
        return;
    }
    if (_criticalPart) {
        // With _health 2, the first hit leaves 1 and falls through to GetHit; the second reaches 0
        // and blows the car up instead.
        --_health;
        if (_health <= 0) {
            car->GetCriticalHit();
            return;
        }
    }
    car->GetHit();
}

void CarPart::GetCriticalDamage(bool byArrow) {
    (void)byArrow;
    if (RoadCar* car = _car.Get(); car != nullptr && !destroyed) {
        car->GetCriticalHit();
    }
}

void CarPart::Freeze(float time, bool byArrow) {
    (void)time;
    GetDamage(1, byArrow);
}

void CarPart::Detach() {
    destroyed = true;
    GetTransform().SetParent(nullptr, true);
    if (engine::Rigidbody* rb = _rb.Get()) {
        rb->SetIsKinematic(false);
        rb->SetUseGravity(true);
    }
}

void CarPart::DestroyPart(const glm::vec3& point) {
    Detach();
    if (engine::Rigidbody* rb = _rb.Get()) {
        rb->AddExplosionForce(_force, point, _radius, 0.0f, engine::ForceMode::Impulse);
    }
}

void CarPart::DestroyPart(const engine::Transform& point, const engine::Transform& forDirection) {
    Detach();
    if (engine::Rigidbody* rb = _rb.Get()) {
        // Scaling the impulse by mass cancels the mass out, so light and heavy pieces get the same
        // change in velocity.
        rb->AddForceAtPosition(forDirection.Up() * _force * rb->Mass(), point.Position(), engine::ForceMode::Impulse);
    }
}

void CarPart::OnCollisionEnter(const engine::Collision& collision) {
    const engine::GameObject* other = collision.gameObject;
    if (other == nullptr) {
        return;
    }
    // Checked before the destroyed test below, so an intact shell reports touches too.
    if (_mainPart && other->Layer() == COLLISION_LAYER) {
        OnCollision.Raise();
    }
    if (!destroyed || _notGiveHit) {
        return;
    }
    CarPart* struck = other->GetComponent<CarPart>();
    // Pieces of the same car may knock together without hurting it.
    if (struck == nullptr || struck->Car() == Car()) {
        return;
    }
    _damageGived = true;
    if (_giveCriticalHit) {
        struck->GetCriticalDamage(false);
    } else {
        struck->GetDamage(1, false);
    }
}

void CarPart::PartOff() {
    if (engine::Rigidbody* rb = _rb.Get()) {
        engine::Destroy(rb);
    }
    _rb = {};
}

void CarPart::ReturnRb() {
    engine::Rigidbody& rb = GetGameObject().AddComponent<engine::Rigidbody>();
    rb.SetMass(_saveRbMass);
    _rb = &rb;
}
