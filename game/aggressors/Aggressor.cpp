/*
 * Moves an aggressor from waiting to hostile to dead: flags gate the steps, and events tell
 * listeners such as its wave.
 */
#include "game/aggressors/Aggressor.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"

void Aggressor::StartAggro() {
    if (_isDead || _specialConditionsToAggro) {
        return;
    }
    OnStartAggro.Raise();
}

void Aggressor::Dead() {
    if (_isDead) {
        return;
    }
    // Set before the event is raised, so a handler that calls Dead again returns at the guard
    // above.
    _isDead = true;
    engine::Trace::Event("Aggressor", "OnDead").Field("name", Name());
    OnDead.Raise(*this);
}

bool Aggressor::IsAimable(const engine::GameObject& object) {
    const Aggressor* owner = object.GetComponentInParent<Aggressor>();
    // An object with no Aggressor on or above it counts as aimable.
    return owner == nullptr || !owner->IsDead();
}

void Aggressor::GetDamage() {
    _isAttacked = true;
    OnGetDamage.Raise();
}

void Aggressor::WaitAndStartAggro(float time) {
    StartFight();
    StartRoutine(WaitForStartAggro(time));
}

engine::Routine Aggressor::WaitForStartAggro(float time) {
    // With time 4 the wait lies between 0 and 4 seconds. StartAggro tests the flags after it, so
    // an aggressor that died meanwhile stays quiet.
    co_await engine::WaitGameSeconds(GetEngine().Rng().Range(0.0f, time));
    StartAggro();
}
