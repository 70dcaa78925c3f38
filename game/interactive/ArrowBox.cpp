/*
 * Opens a crate when an arrow hits it: the hero's bow gets the crate's weapon, an effect plays and
 * the crate is destroyed. Other damage is ignored, and the amount has no influence. The weapon
 * comes from _weaponType and the effect from poolType, two separate fields that have to be set to
 * match.
 */
#include "game/interactive/ArrowBox.h"

#include "engine/core/GameObject.h"
#include "engine/core/Rotation.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "game/effects/FxPresenter.h"
#include "game/player/Player.h"
#include "game/player/PlayerShoot.h"

void ArrowBox::GetDamage(int damage, bool byArrow) {
    (void)damage;
    if (!byArrow) {
        return;
    }
    Interact();
    GiveArrowToPlayer();
    SpawnParticles();
    // Comes last, because the steps before it still read the crate's fields and position.
    engine::Destroy(&GetGameObject());
}

void ArrowBox::GiveArrowToPlayer() {
    // Without a hero or a PlayerShoot no weapon is given, yet the event is still traced and the
    // crate still opens.
    if (Player* hero = Player::Existing()) {
        if (PlayerShoot* shoot = hero->GetGameObject().GetComponent<PlayerShoot>()) {
            shoot->GiveWeapon(_weaponType);
        }
    }
    engine::Trace::Event("ArrowBox", "GiveArrow").Field("weapon", static_cast<int>(_weaponType));
}

void ArrowBox::SpawnParticles() {
    FxPresenter* effects = FxPresenter::Existing();
    if (effects == nullptr) {
        return;
    }
    const glm::vec3 position = GetGameObject().GetTransform().Position();
    switch (poolType) {
        case PoolType::IceBox: effects->SpawnIceBoxFx(position, engine::rotation::IDENTITY); break;
        case PoolType::FireBox: effects->SpawnFireBoxFx(position, engine::rotation::IDENTITY); break;
        case PoolType::ExploseBox: effects->SpawnExploseBoxFx(position, engine::rotation::IDENTITY); break;
        default: break;  // another pool shows nothing; the crate still opens
    }
}
