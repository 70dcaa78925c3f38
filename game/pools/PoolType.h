#pragma once

#include <string>

#include "engine/core/FieldType.h"

// Pool ids: the integer value names the pool.
enum class PoolType : int {
    EnemyBodyPart = 0,
    EnemyHit = 1,
    EnemyHeadshot = 2,
    EnemyBullet = 3,
    EnemyArrow = 4,
    Smoke = 5,
    IceBox = 6,
    FireBox = 7,
    ExploseBox = 8,
    GunShoot = 9,
    PlayerShoot = 10,
};

template <>
struct engine::EnumTraits<PoolType> {
    static constexpr EnumEntry entries[] = {
        {"EnemyBodyPart", 0}, {"EnemyHit", 1}, {"EnemyHeadshot", 2}, {"EnemyBullet", 3},
        {"EnemyArrow", 4},    {"Smoke", 5},    {"IceBox", 6},        {"FireBox", 7},
        {"ExploseBox", 8},    {"GunShoot", 9}, {"PlayerShoot", 10},
    };
};

// The value's name, or its decimal number when it is no defined value.
inline std::string PoolTypeName(int id) {
    const std::string_view name = engine::EnumName(static_cast<PoolType>(id));
    return name.empty() ? std::to_string(id) : std::string(name);
}
