/*
 * Places a copy of the blast at the arrow's position on contact, with scenery too, and leaves it
 * to destroy itself. No owner is passed, so the thing hit directly can take the blast's damage as
 * well.
 */
#include "game/projectiles/ExploseArrow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Rotation.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Transform.h"

void ExploseArrow::EffectBeforeDie() {
    if (const Explose* blast = _explose.Get()) {
        Explose& copy = engine::Instantiate(*blast, GetGameObject().GetTransform().Position(), engine::rotation::IDENTITY);
        copy.Activate(damage, radius, power, nullptr);
    }
}
