/*
 * Passes a hit on as the OnGetDamage event, whatever its damage or source.
 */
#include "game/bosses/BossArmor.h"

void BossArmor::GetDamage(int damage, bool byArrow) {
    (void)damage;
    (void)byArrow;
    OnGetDamage.Raise();
}
