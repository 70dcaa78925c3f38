/*
 * Turns hits into events and, when a hit breaks the piece, into a fall. Ordinary damage wears the
 * health down, critical damage skips it, and both end in BreakOff.
 */
#include "game/enemies/Armor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"

void Armor::Awake() {
    _rb = GetComponent<engine::Rigidbody>();
}

void Armor::GetDamage(int damage, bool byArrow) {
    (void)byArrow;
    // Raised before the subtraction, so a listener reading Health() sees the value from before
    // this hit.
    OnGetDamage.Raise();
    _health -= damage;
    if (_health <= 0) {
        BreakOff();
    }
}

void Armor::GetCriticalDamage(bool byArrow) {
    (void)byArrow;
    OnGetCriticalDamage.Raise(*this);
    BreakOff();
}

void Armor::Freeze(float time, bool byArrow) {
    (void)byArrow;
    OnFreeze.Raise(time);
}

void Armor::BreakOff() {
    // Listeners run while the piece is still attached to its parent.
    OnDestroy.Raise();
    Fall();
}

void Armor::Fall() {
    engine::Trace::Event("Armor", "Fall").Field("name", Name());
    GetTransform().SetParent(nullptr, true);
    engine::Rigidbody* body = _rb.Get();
    if (body == nullptr) {
        engine::Log::Warning("Armor \"{}\" has no rigid body and cannot fall", Name());
        return;
    }
    body->SetUseGravity(true);
    // A kinematic body ignores gravity, so both settings are needed for the drop.
    body->SetIsKinematic(false);
}
