#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/enemies/BulletType.h"
#include "game/enemies/Weapon.h"

// One weapon an enemy can carry: its model, what it fires and where the shots appear.
struct EnemyWeaponData {
    engine::Ref<::Weapon> Weapon;
    ::BulletType BulletType = ::BulletType::Bullet;
    engine::Ref<engine::Transform> BulletSpawn;

    static void Reflect(auto& type) {
        type.Field("Weapon", &EnemyWeaponData::Weapon)
            .Field("BulletType", &EnemyWeaponData::BulletType)
            .Field("BulletSpawn", &EnemyWeaponData::BulletSpawn);
    }
};
