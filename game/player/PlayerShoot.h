#pragma once

#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ray.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "game/player/ControlSystem.h"
#include "game/player/Player.h"
#include "game/player/WeaponType.h"
#include "game/projectiles/Arrow.h"

// One of the hero's bows: its model, the arrow template it fires, where arrows start, its own
// animation (may be absent), the pause between shots (real seconds) and the launch impulse.
struct WeaponData {
    engine::Ref<engine::GameObject> Weapon;
    engine::Ref<Arrow> Bullet;
    engine::Ref<engine::Transform> BulletSpawn;
    engine::Ref<engine::Animator> Animator;
    float ReloadTime = 0.6f;
    float BulletSpeed = 30.0f;

    static void Reflect(auto& type) {
        type.Field("Weapon", &WeaponData::Weapon)
            .Field("Bullet", &WeaponData::Bullet)
            .Field("BulletSpawn", &WeaponData::BulletSpawn)
            .Field("Animator", &WeaponData::Animator)
            .Field("ReloadTime", &WeaponData::ReloadTime)
            .Field("BulletSpeed", &WeaponData::BulletSpeed);
    }
};

// The hero's bow hand: keeps the aim ray where the crosshair is (from the main camera through the
// middle of the screen, or along the camera pivot when there is no camera), the aim point up to
// date every frame, turns the hero's body towards it in fighting stance, and fires by itself
// whenever the first thing on the ray is a live target while the hero is ready and reloaded.
// Holds the four bows.
class PlayerShoot : public engine::Component {
    QUIVER_COMPONENT(PlayerShoot)

public:
    static void Reflect(auto& type) {
        type.Field("_distance", &PlayerShoot::_distance)
            .Field("_bulletSpeed", &PlayerShoot::_bulletSpeed)
            .Field("_reloadTime", &PlayerShoot::_reloadTime)
            .Field("_layerMask", &PlayerShoot::_layerMask)
            .Field("_sightMask", &PlayerShoot::_sightMask)
            .Field("_commonWeapon", &PlayerShoot::_commonWeapon)
            .Field("_exploseWeapon", &PlayerShoot::_exploseWeapon)
            .Field("_fireWeapon", &PlayerShoot::_fireWeapon)
            .Field("_freezeWeapon", &PlayerShoot::_freezeWeapon)
            .Field("_controlSystem", &PlayerShoot::_controlSystem)
            .Field("_lookTransform", &PlayerShoot::_lookTransform)
            .Field("_targetPoint", &PlayerShoot::_targetPoint);
    }

    // The delay between taking the stance and being ready to shoot, in real seconds.
    static constexpr float READY_DELAY = 0.2f;
    // How far inside the surface under the crosshair an arrow is aimed, in metres.
    static constexpr float ARROW_AIM_DEPTH = 0.1f;

    // Where the crosshair is drawn and the aim ray passes: the middle of the camera's screen.
    static glm::vec3 AimScreenPoint(const engine::Camera& camera);

    void GiveWeapon(WeaponType type);

    const glm::vec3& TargetPoint() const { return targetPoint; }
    bool IsAiming() const { return _isAiming; }
    bool InFightingStance() const { return _inFightingStance; }
    float ReloadTime() const { return _reloadTime; }
    float BulletSpeed() const { return _bulletSpeed; }
    engine::GameObject* ActiveWeapon() const { return _weapon.Get(); }
    WeaponType GetWeaponType() const { return _weaponType; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Ray AimRay(const engine::Transform& look) const;
    bool IsTarget(const engine::RaycastHit& hit) const;
    // Fires at `aimPoint`; `target` names what the aim ray rests on, for the trace.
    void Shoot(const glm::vec3& aimPoint, std::string_view target);
    bool LevelInPlay() const;
    void TakeFightingStance();
    void TakeFightingStanceX();
    void GetOutFightingStance();
    void GetOutFightingStanceX();
    void WaitingStart();
    void StopBodyRotation();
    engine::Routine Reload(float seconds);
    engine::Routine ReadyDelay();
    engine::Routine FollowAim();
    engine::Routine ReturnBody();
    engine::Routine WaitForWalkEnd();

    float _distance = 35.0f;
    float _bulletSpeed = 30.0f;
    float _reloadTime = 1.0f;
    engine::LayerMask _layerMask;
    // The layers besides the targets' that stop the aim ray: scenery. What is on neither (an
    // enemy's gun held before his chest, a bullet) is seen through.
    engine::LayerMask _sightMask = engine::Physics::DEFAULT_RAYCAST_LAYERS;
    WeaponData _commonWeapon;
    WeaponData _exploseWeapon;
    WeaponData _fireWeapon;
    WeaponData _freezeWeapon;
    engine::Ref<ControlSystem> _controlSystem;
    engine::Ref<engine::Transform> _lookTransform;
    engine::Ref<engine::Transform> _targetPoint;

    engine::Ref<Player> _player;
    engine::Ref<engine::GameObject> _weapon;
    engine::Ref<Arrow> _bullet;
    engine::Ref<engine::Transform> _bulletSpawn;
    engine::Ref<engine::Animator> _weaponAnimator;
    WeaponType _weaponType = WeaponType::Common;
    glm::vec3 targetPoint{0.0f};
    engine::RoutineHandle _playerBodyRotate;
    bool _inFightingStance = false;
    engine::Ref<engine::Transform> _playerBody;
    glm::quat _startRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool _isAiming = false;
    bool _down = false;
    engine::RoutineHandle _waiting;
    engine::RoutineHandle _readyWaiting;
};
