/*
 * Counts hits on a weak spot and passes them to the car: with _health 2, the first is ordinary and
 * the second is critical.
 */
#include "game/road/DeadCarPart.h"

#include "game/road/RoadCar.h"

void DeadCarPart::GetDamage(int damage, bool byArrow) {
    (void)damage;
    (void)byArrow;
    RoadCar* car = _car.Get();
    if (car == nullptr) {
        return;
    }
    --_health;
    if (_health <= 0) {
        car->GetCriticalHit();
    } else {
        car->GetHit();
    }
}

void DeadCarPart::GetCriticalDamage(bool byArrow) {
    GetDamage(1, byArrow);
}
