/*
 * Forwards damage and freezes to the boss in _boss, and does nothing while that reference is
 * empty.
 */
#include "game/bosses/Vehicle.h"

#include "game/bosses/Boss.h"

void Vehicle::GetDamage(int damage, bool byArrow) {
    (void)byArrow;
    if (::Boss* boss = _boss.Get()) {
        boss->GetDamage(damage, false);
    }
}

void Vehicle::GetCriticalDamage(bool byArrow) {
    (void)byArrow;
    if (::Boss* boss = _boss.Get()) {
        // A critical hit carries no amount, so it counts as 1.
        boss->GetDamage(1, false);
    }
}

void Vehicle::Freeze(float time, bool byArrow) {
    if (::Boss* boss = _boss.Get()) {
        boss->Freeze(time, byArrow);
    }
}
