#include "game/bosses/TankPart.h"

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collider.h"
#include "game/bosses/Boss.h"
#include "game/projectiles/DamageContracts.h"

void TankPart::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& object = other.GetGameObject();
    // The volumes sit on the tank's own hull pieces from the start: the tank never runs itself over.
    const Boss* own = GetGameObject().GetComponentInParent<Boss>();
    if (own != nullptr && object.GetComponentInParent<Boss>() == own) {
        return;
    }
    if (IDamagable* damagable = object.GetComponent<IDamagable>()) {
        engine::Trace::Event("TankPart", "Crush").Field("name", Name()).Field("object", object.Name());
        damagable->GetDamage(1, false);
    }
}
