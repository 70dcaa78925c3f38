/*
 * Any hit raises the interaction event and then explodes the object: a blast is instantiated from
 * the referenced one, activated with this object's settings, and the object is destroyed.
 */
#include "game/interactive/Dynamite.h"

#include "engine/core/GameObject.h"
#include "engine/core/Rotation.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

void Dynamite::GetDamage(int damage, bool byArrow) {
    (void)damage;
    (void)byArrow;
    Interact();
    Explose();
}

void Dynamite::Explose() {
    if (_explosed) {
        return;
    }
    // Set before Activate, because a neighbour's blast could otherwise come back here and explode
    // this object again without end.
    _explosed = true;
    engine::Trace::Event("Dynamite", "Explose").Field("name", Name());
    if (const ::Explose* blast = _explose.Get()) {
        ::Explose& copy = engine::Instantiate(*blast, GetGameObject().GetTransform().Position(), engine::rotation::IDENTITY);
        copy.Activate(_damage, _radius, _power, GetComponent<engine::Collider>());
    }
    Dead();
}

void Dynamite::Dead() {
    engine::Destroy(&GetGameObject());
}
