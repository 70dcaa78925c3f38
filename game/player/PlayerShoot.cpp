/*
 * Update casts the aim ray, stores the aim point and fires when a target is hit and the hero's
 * flags and the level allow it. Two flags on Player gate the shot: Reload clears and restores
 * CanShoot, while the stance sets ReadyToShoot after a short delay and clears it on leaving.
 * Control events enter and leave the stance, which swaps the routine that turns the body; _down
 * remembers the held input, so the stance can be taken again after a walk. Awake must come first,
 * as it finds the player and body and equips a bow.
 */
#include "game/player/PlayerShoot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Rotation.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/aggressors/Aggressor.h"
#include "game/core/GameLoop.h"
#include "game/effects/FxPresenter.h"
#include "game/player/ControlSystem.h"
#include "game/player/Player.h"
#include "game/services/MyVibration.h"
#include "game/waves/WaveController.h"

namespace {

// The rotation with only the yaw of `rotation`.
glm::quat YawOnly(const glm::quat& rotation) {
    // Euler angles (20, 90, 5) become (0, 90, 0), which keeps the body upright when the aim point
    // is above or below it.
    return engine::Transform::FromEuler({0.0f, engine::Transform::ToEuler(rotation).y, 0.0f});
}

}  // namespace

void PlayerShoot::Awake() {
    _player = GetComponent<Player>();
    // Overwrites the component's own _reloadTime and _bulletSpeed with those of the bow: with the
    // defaults in the header, a reload of 1.0 s becomes 0.6 s.
    GiveWeapon(WeaponType::Common);
    if (ControlSystem* control = _controlSystem.Get()) {
        control->ToFightingStance.Subscribe<&PlayerShoot::TakeFightingStance>(this);
        control->OutFightingStance.Subscribe<&PlayerShoot::GetOutFightingStance>(this);
    }
    if (const Player* hero = _player.Get()) {
        _playerBody = hero->PlayerBody();
    }
    // Taken before any routine turns the body, since ReturnBody uses it as the pose to go back to.
    if (const engine::Transform* body = _playerBody.Get()) {
        _startRotation = body->Rotation();
    }
}

void PlayerShoot::Start() {
    if (Player* hero = _player.Get()) {
        hero->OnStartMoving.Subscribe<&PlayerShoot::WaitingStart>(this);
    }
    if (WaveController* controller = WaveController::Existing()) {
        for (const engine::Ref<Wave>& wave : controller->Waves()) {
            if (Wave* each = wave.Get()) {
                // Only the clearing of the wave the hero fights at ends his stance: a wave whose
                // enemies die from afar leaves a held finger aiming.
                each->OnWaveClear.Subscribe(this, [this, cleared = wave] {
                    const Wave* clearedWave = cleared.Get();
                    if (clearedWave != nullptr && clearedWave->State() == WaveState::Current) {
                        // The X variant leaves _down alone, so a finger still held brings the
                        // stance back once WaitForWalkEnd sees the walk finish.
                        GetOutFightingStanceX();
                    }
                });
            }
        }
    }
}

void PlayerShoot::GiveWeapon(WeaponType type) {
    // A value outside the four known kinds takes the common bow.
    const WeaponData* data = &_commonWeapon;
    _weaponType = WeaponType::Common;
    switch (type) {
        case WeaponType::Freeze: data = &_freezeWeapon; _weaponType = type; break;
        case WeaponType::Fire: data = &_fireWeapon; _weaponType = type; break;
        case WeaponType::Explose: data = &_exploseWeapon; _weaponType = type; break;
        case WeaponType::Common: break;
    }
    // The old model is hidden before the new one is shown. In the reverse order, giving the bow
    // already held would leave it hidden. A reload under way keeps its old length, as Reload got
    // its seconds by value.
    if (engine::GameObject* shown = _weapon.Get()) {
        shown->SetActive(false);
    }
    _weapon = data->Weapon;
    if (engine::GameObject* shown = _weapon.Get()) {
        shown->SetActive(true);
    }
    _bulletSpawn = data->BulletSpawn;
    _bullet = data->Bullet;
    _weaponAnimator = data->Animator;
    _reloadTime = data->ReloadTime;
    _bulletSpeed = data->BulletSpeed;
}

void PlayerShoot::Update() {
    const engine::Transform* look = _lookTransform.Get();
    if (look == nullptr) {
        return;
    }
    const engine::Ray ray = AimRay(*look);
    // The first thing along the ray decides, target or scenery alike, so a target hidden behind
    // scenery (or behind a fallen board) is not fired at through it. Triggers are not seen.
    const engine::LayerMask seen{_layerMask.bits | _sightMask.bits};
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(ray.origin, ray.direction, _distance, seen, hit, engine::QueryTriggers::Ignore)) {
        targetPoint = hit.point;
        _isAiming = IsTarget(hit);
    } else {
        // With no hit the aim point still lies on the ray, at full range, so FollowAim and the
        // marker have somewhere to point.
        targetPoint = ray.GetPoint(_distance);
        _isAiming = false;
    }
    if (_isAiming) {
        const Player* hero = _player.Get();
        if (hero != nullptr && hero->CanShoot() && hero->ReadyToShoot() && LevelInPlay()) {
            // Aimed a little inside what the crosshair is on, so that an arrow from the bow (which
            // is not where the camera is) does not pass by an edge the crosshair just touches.
            Shoot(hit.point - hit.normal * ARROW_AIM_DEPTH,
                  hit.collider != nullptr ? hit.collider->GetGameObject().Name() : std::string_view());
        }
    }
    if (engine::Transform* marker = _targetPoint.Get()) {
        marker->SetPosition(targetPoint);
    }
}

engine::Ray PlayerShoot::AimRay(const engine::Transform& look) const {
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) {
        return {look.Position(), glm::normalize(look.Forward())};
    }
    const engine::Ray view = camera->ScreenPointToRay(AimScreenPoint(*camera));
    // Start level with the pivot: the arrow leaves from the bow, so nothing between the camera
    // and the hero can be what it hits.
    const float pivotDepth = glm::dot(look.Position() - view.origin, view.direction);
    return {view.GetPoint(std::max(pivotDepth, 0.0f)), view.direction};
}

// A screen of 1080 by 1920 pixels gives (540, 960, 0).
glm::vec3 PlayerShoot::AimScreenPoint(const engine::Camera& camera) {
    return {0.5f * static_cast<float>(camera.PixelWidth()), 0.5f * static_cast<float>(camera.PixelHeight()), 0.0f};
}

bool PlayerShoot::IsTarget(const engine::RaycastHit& hit) const {
    const engine::GameObject* object = hit.collider != nullptr ? &hit.collider->GetGameObject() : hit.gameObject;
    // The ray also stops at the layers of _sightMask, so the layer is tested again: scenery blocks
    // the shot but is not a target itself.
    return object != nullptr && _layerMask.Contains(object->Layer()) && Aggressor::IsAimable(*object);
}

bool PlayerShoot::LevelInPlay() const {
    // A reload ends with CanShoot set whatever happened meanwhile: the level must still be on
    // and the hero alive for the bow to fire.
    const GameLoop* loop = GameLoop::Existing();
    const Player* hero = _player.Get();
    return loop != nullptr && loop->IsActivePlay() && hero != nullptr && !hero->IsDead();
}

void PlayerShoot::Shoot(const glm::vec3& aimPoint, std::string_view target) {
    engine::Transform* spawn = _bulletSpawn.Get();
    const Arrow* bullet = _bullet.Get();
    // Returns before the reload starts, so a bow without a spawn point or arrow template leaves
    // CanShoot untouched.
    if (spawn == nullptr || bullet == nullptr) {
        return;
    }
    if (FxPresenter* effects = FxPresenter::Existing()) {
        if (engine::Transform* flash = effects->SpawnPlayerShootFx(spawn->Position(), engine::rotation::IDENTITY)) {
            flash->SetParent(spawn, true);
        }
    }
    if (engine::Animator* bow = _weaponAnimator.Get()) {
        bow->Play("Base Layer.Shoot");
    }
    Arrow& arrow = engine::Instantiate(*bullet, spawn, false);
    engine::Trace::Event("PlayerShoot", "Shot").Field("weapon", engine::EnumName(_weaponType)).Field("target", target);
    arrow.StartFly(aimPoint, _distance, _bulletSpeed);
    StartRoutine(Reload(_reloadTime));
    MyVibration::Haptic(MyHapticTypes::LightImpact);
}

engine::Routine PlayerShoot::Reload(float seconds) {
    if (Player* hero = _player.Get()) {
        hero->SetCanShoot(false);
    }
    // Real seconds keep the pause the same in slow motion. The player is looked up again
    // afterwards because he may be gone by then.
    co_await engine::WaitRealSeconds(seconds);
    if (Player* hero = _player.Get()) {
        hero->SetCanShoot(true);
    }
}

void PlayerShoot::TakeFightingStance() {
    // Recorded even if the stance is refused below, for example during a walk; WaitForWalkEnd
    // reads it later.
    _down = true;
    TakeFightingStanceX();
}

void PlayerShoot::TakeFightingStanceX() {
    Player* hero = _player.Get();
    if (_inFightingStance || hero == nullptr || hero->IsMoving() || hero->IsMovingPrepare()) {
        return;
    }
    _inFightingStance = true;
    _readyWaiting = StartRoutine(ReadyDelay());
    hero->SetAnimatorBool("Shooting", true);
    // FollowAim and ReturnBody both write the body's rotation, so the running one must end before
    // the other starts, or they would pull against each other.
    StopBodyRotation();
    _playerBodyRotate = StartRoutine(FollowAim());
}

engine::Routine PlayerShoot::ReadyDelay() {
    co_await engine::WaitRealSeconds(READY_DELAY);
    _readyWaiting = {};
    if (Player* hero = _player.Get()) {
        hero->SetReadyToShoot(true);
    }
}

void PlayerShoot::GetOutFightingStance() {
    _down = false;
    GetOutFightingStanceX();
}

void PlayerShoot::GetOutFightingStanceX() {
    Player* hero = _player.Get();
    if (!_inFightingStance || hero == nullptr || hero->IsMoving()) {
        return;
    }
    // Leaving within READY_DELAY must cancel the pending ReadyDelay, which would otherwise mark
    // the hero ready after he has left the stance.
    if (_readyWaiting.IsSet()) {
        StopRoutine(_readyWaiting);
        _readyWaiting = {};
    }
    _inFightingStance = false;
    hero->SetReadyToShoot(false);
    hero->SetAnimatorBool("Shooting", false);
    StopBodyRotation();
    _playerBodyRotate = StartRoutine(ReturnBody());
}

void PlayerShoot::StopBodyRotation() {
    if (_playerBodyRotate.IsSet()) {
        StopRoutine(_playerBodyRotate);
        _playerBodyRotate = {};
    }
}

engine::Routine PlayerShoot::FollowAim() {
    // Has no end of its own; it runs until StopBodyRotation stops it.
    while (true) {
        if (engine::Transform* body = _playerBody.Get()) {
            const glm::vec3 toTarget = targetPoint - body->Position();
            // An aim point on top of the body gives no direction to look in, so the last rotation
            // is kept.
            if (glm::length(toTarget) > 1e-4f) {
                body->SetRotation(YawOnly(engine::rotation::LookRotation(toTarget)));
            }
        }
        co_await engine::WaitNextFrame();
    }
}

engine::Routine PlayerShoot::ReturnBody() {
    const glm::quat target = YawOnly(_startRotation);
    while (engine::Transform* body = _playerBody.Get()) {
        if (engine::rotation::Angle(body->Rotation(), _startRotation) <= 1.0f) {
            break;
        }
        // Each frame covers a share of the angle left: at 60 frames a second 3/60 = 0.05, so the
        // turn slows as it nears the end. Unscaled time keeps slow motion from stretching it.
        const float blend = 3.0f * GetEngine().GetTime().UnscaledDeltaTime();
        body->SetRotation(engine::rotation::Lerp(body->Rotation(), target, blend));
        co_await engine::WaitNextFrame();
    }
    _playerBodyRotate = {};
}

void PlayerShoot::WaitingStart() {
    // Replaces an older wait, so a new walk does not leave two routines running.
    if (_waiting.IsSet()) {
        StopRoutine(_waiting);
    }
    _waiting = StartRoutine(WaitForWalkEnd());
}

engine::Routine PlayerShoot::WaitForWalkEnd() {
    while (const Player* hero = _player.Get()) {
        // Waits on the same two conditions that make TakeFightingStanceX refuse.
        if (!hero->IsMoving() && !hero->IsMovingPrepare()) {
            break;
        }
        co_await engine::WaitNextFrame();
    }
    _waiting = {};
    if (_down) {
        TakeFightingStanceX();
    }
}
