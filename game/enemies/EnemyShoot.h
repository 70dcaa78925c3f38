#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/enemies/EnemyWeaponData.h"

class Aggressor;
class Enemy;
class Wave;

// Makes an enemy shoot once it faces the hero: every reload interval it triggers the shoot
// animation, whose release frame fires (Shoot). Whether a shot hits is decided before it leaves,
// by the miss counter its wave's enemies share: the hero is hit after every MaxMissCount misses.
class EnemyShoot : public engine::Component {
    QUIVER_COMPONENT(EnemyShoot)

public:
    static void Reflect(auto& type) {
        type.Field("reloadTime", &EnemyShoot::reloadTime)
            .Field("_usedWeaponIndex", &EnemyShoot::_usedWeaponIndex)
            .Field("_weapons", &EnemyShoot::_weapons);
    }

    void StartShoot();
    void StopShoot();
    void StopShoot(Aggressor& aggressor);
    void PrepareShoot();
    void Shoot();

    void ShootAnimHashSet(int hash) { ShootAnimHash = hash; }

    bool ShootStarted() const { return _shootStarted; }
    bool IsLooping() const { return IsRoutineRunning(_shootLoop); }
    int UsedWeaponIndex() const { return _usedWeaponIndex; }
    const engine::PoolVector<EnemyWeaponData>& Weapons() const { return _weapons; }
    // Whether _usedWeaponIndex names an entry of _weapons; an enemy without one never shoots.
    bool HasUsedWeapon() const { return _usedWeaponIndex >= 0 && _usedWeaponIndex < static_cast<int>(_weapons.size()); }

    int ShootAnimHash = engine::Animator::StringToHash("Shoot");
    const int ShootAnimHash1 = engine::Animator::StringToHash("Shoot");
    const int ShootAnimHash2 = engine::Animator::StringToHash("ShootOther");

protected:
    void Awake() override;

private:
    engine::Routine ShootLoop();
    // The wave whose miss counter this shot uses, or null.
    Wave* CounterWave() const;
    void OnHeroDead() { StopShoot(); }

    float reloadTime = 1.0f;
    engine::RoutineHandle _shootLoop;
    engine::Ref<::Enemy> _enemy;
    bool _shootStarted = false;
    engine::Ref<engine::GameObject> _hand;
    int _usedWeaponIndex = 0;
    engine::PoolVector<EnemyWeaponData> _weapons;
};
