/*
 * Frees the weapon from its parent first, then lets physics move it, using the body found in
 * Awake.
 */
#include "game/enemies/Weapon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void Weapon::Awake() {
    _rb = GetComponent<engine::Rigidbody>();
}

void Weapon::LoseWeapon() {
    GetGameObject().GetTransform().SetParent(nullptr, true);
    if (engine::Rigidbody* body = _rb.Get()) {
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
    }
}
