/*
 * Passes hits and freezes on a driver's collider to the car, looking the car up on each call and
 * dropping the hit with a warning if there is none.
 */
#include "game/bosses/DriverPart.h"

#include "engine/core/Log.h"
#include "game/bosses/BossCar.h"

namespace {

::BossCar* CarOf(const DriverPart& part) {
    ::BossCar* car = part.BossCar();
    if (car == nullptr) {
        engine::Log::Warning("DriverPart \"{}\" has no _bossCar: the hit is lost", part.Name());
    }
    return car;
}

}  // namespace

void DriverPart::GetDamage(int damage, bool byArrow) {
    (void)byArrow;
    if (::BossCar* car = CarOf(*this)) {
        // The car is told false even for an arrow; only Freeze passes byArrow on.
        car->GetDamage(damage, false);
    }
}

void DriverPart::GetCriticalDamage(bool byArrow) {
    (void)byArrow;
    if (::BossCar* car = CarOf(*this)) {
        // A critical hit carries no amount, so it is sent as 1.
        car->GetDamage(1, false);
    }
}

void DriverPart::Freeze(float time, bool byArrow) {
    if (::BossCar* car = CarOf(*this)) {
        car->Freeze(time, byArrow);
    }
}
