/*
 * Funnels ordinary, critical and freezing hits into GetDamage, which raises the inherited
 * OnInteract and calls Broke.
 */
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/interactive/InteractionObjects.h"
#include "game/projectiles/DamageContracts.h"

// Swaps to its broken model when hit (by arrows too, unless `_canDestroyByBullet` is off).
class BreakableObject : public InteractionObjects, public IDamagable, public IFreeze {
    QUIVER_COMPONENT(BreakableObject)

public:
    static void Reflect(auto& type) {
        type.Field("_object", &BreakableObject::_object)
            .Field("_brokenObject", &BreakableObject::_brokenObject)
            .Field("_canDestroyByBullet", &BreakableObject::_canDestroyByBullet);
    }

    engine::Event<> OnDestroy;

    void GetDamage(int damage, bool byArrow) override;
    void GetCriticalDamage(bool byArrow) override { GetDamage(0, byArrow); }
    void Freeze(float time, bool byArrow) override;
    void Broke();

private:
    engine::Ref<engine::GameObject> _object;
    engine::Ref<engine::GameObject> _brokenObject;
    // Filters arrow hits only: when false, a hit with byArrow true is ignored, while one with
    // byArrow false, such as fire's, still breaks the object.
    bool _canDestroyByBullet = true;
};
