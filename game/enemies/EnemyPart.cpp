/*
 * Passes each hit on a collider to the enemy body it is linked to and keeps no other state. BodyOf
 * makes the lookup for all five calls; with no link it logs a warning and the call has no effect.
 */
#include "game/enemies/EnemyPart.h"

#include "engine/core/Log.h"
#include "game/enemies/EnemyBody.h"

namespace {

::EnemyBody* BodyOf(const EnemyPart& part) {
    ::EnemyBody* body = part.EnemyBody();
    if (body == nullptr) {
        engine::Log::Warning("EnemyPart \"{}\" has no _enemyBody: the hit is lost", part.Name());
    }
    return body;
}

}  // namespace

void EnemyPart::GetDamage(int damage, bool byArrow) {
    (void)damage;
    (void)byArrow;
    if (::EnemyBody* body = BodyOf(*this)) {
        body->LosePart(PartType());
    }
}

void EnemyPart::Dead() {
    if (::EnemyBody* body = BodyOf(*this)) {
        body->LosePart(PartType());
    }
}

void EnemyPart::GetCriticalDamage(bool byArrow) {
    (void)byArrow;
    if (::EnemyBody* body = BodyOf(*this)) {
        // No part type is passed on, so a critical hit on a hand kills just as one on the head
        // does.
        body->ForceDead();
    }
}

void EnemyPart::Freeze(float time, bool byArrow) {
    (void)byArrow;
    if (::EnemyBody* body = BodyOf(*this)) {
        body->Freeze(time);
    }
}

void EnemyPart::Burn(float time) {
    if (::EnemyBody* body = BodyOf(*this)) {
        body->Burn(time);
    }
}
