/*
 * Routes enemy damage and keeps the flags that gate it. Hit drops the damage, passes it to the
 * cover or starts HitRoutine, which subtracts it after the flash and calls Dead once health runs
 * out. Being ready to shoot outranks being in cover: Hit, HitPoint and SpiderSence all treat a
 * hero with both flags set as exposed. A walk driven by a derived class opens with
 * PrepareForMoving and closes with StopMoving, which allows shooting again.
 */
#include "game/player/Player.h"

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "game/core/GameLoop.h"
#include "game/services/MyVibration.h"
#include "game/waves/WaveController.h"

void Player::Awake() {
    if (GameLoop* loop = GameLoop::Instance()) {
        loop->OnEndGame.Subscribe<&Player::DisableShoot>(this);
    }
    if (engine::Animator* machine = animator.Get()) {
        // JumpAnimation is virtual, so the animation event reaches a derived class's override too.
        machine->AddEventHandler("JumpAnimation", this, &Player::JumpAnimation);
    }
    // The model's own material, and a copy tinted for the flash of a hit.
    if (engine::SkinnedMeshRenderer* model = _playerModel.Get()) {
        normalMat = model->GetMaterial();
        // A separate copy, so that tinting it leaves normalMat's colour alone.
        hitMat = std::make_shared<engine::Material>(*normalMat);
        hitMat->SetName(normalMat->Name() + " (Hit)");
        hitMat->SetColor(_hitColor);
    }
}

void Player::SetAnimatorTrigger(std::string_view name) {
    if (engine::Animator* machine = animator.Get()) {
        machine->SetTrigger(name);
    }
}

void Player::SetAnimatorBool(std::string_view name, bool value) {
    if (engine::Animator* machine = animator.Get()) {
        machine->SetBool(name, value);
    }
}

void Player::SetReadyToShoot(bool value) {
    _readyToShoot = value;
    if (value) {
        OnPreparedForShot.Raise();
    }
}

void Player::SetInCover(bool value) {
    _inCover = value;
    SetAnimatorBool("InCover", value);
}

void Player::SetHitCount(int value) {
    _hitCount = value;
    HitCountChanged.Raise(value);
}

// A missing controller, wave, cover or cover hit point falls back to the hero's own point, which
// may itself be null.
engine::Transform* Player::HitPoint() const {
    WaveController* controller = WaveController::Existing();
    if (_inCover && !_readyToShoot && controller != nullptr) {
        if (const Wave* wave = controller->GetCurrentWave()) {
            if (const Cover* cover = wave->GetCover(); cover != nullptr && cover->HitPoint() != nullptr) {
                return cover->HitPoint();
            }
        }
    }
    return _hitPoint.Get();
}

void Player::Hit(int damage) {
    if (_isDead || !_canTakeDamage) {
        return;
    }
    if (_inCover && !_readyToShoot) {
        HitCover();
        return;
    }
    NeedShake.Raise();
    ShowHitFlash(true);
    // Each hit carries its own damage through its own routine, so overlapping hits add up: health
    // 5 with two hits of 2 ends at 1.
    StartRoutine(HitRoutine(damage));
}

void Player::HitCover() {
    WaveController* controller = WaveController::Existing();
    if (Wave* wave = controller != nullptr ? controller->GetCurrentWave() : nullptr) {
        if (Cover* cover = wave->GetCover()) {
            cover->GetHit();
        }
    }
}

engine::Routine Player::HitRoutine(int damage) {
    // Real seconds keep the flash equally short while time is slowed.
    co_await engine::WaitRealSeconds(hitColorTime);
    ShowHitFlash(false);
    health -= damage;
    engine::Trace::Event("Player", "Hit").Field("damage", damage).Field("health", health);
    OnGetDamage.Raise();
    MyVibration::Haptic(MyHapticTypes::Failure);
    if (health <= 0) {
        Dead();
    }
}

void Player::Dead() {
    engine::Trace::Event("Player", "OnDead");
    OnDead.Raise();
    health = 0;
    if (GameLoop* loop = GameLoop::Instance()) {
        loop->LoseGame();
    }
    _isDead = true;
    // Stopping the routines also cuts off other hits still waiting to end their flash, so the
    // normal material is put back here.
    ShowHitFlash(false);
    StopAllRoutines();
}

void Player::SpiderSence() {
    if (!_inCover || !_readyToShoot) {
        return;
    }
    SenceOn.Raise();
    GetEngine().GetTime().SetTimeScale(_senceTimeScale);
    StartRoutine(SenceTimer());
}

engine::Routine Player::SenceTimer() {
    // Counted in real time: 2 seconds last 2 seconds, not the 4 they would take on a game clock at
    // scale 0.5.
    co_await engine::WaitRealSeconds(_senceTime);
    SenceOff.Raise();
    GetEngine().GetTime().SetTimeScale(1.0f);
}

// IsMoving() is true from here on, before the walk animation starts in StartMoving, so it also
// covers the turn and pause that come first.
void Player::PrepareForMoving() {
    _isMoving = true;
    _isMovingPrepare = false;
    engine::Trace::Event("Player", "OnStartMoving");
    OnStartMoving.Raise();
}

void Player::StartMoving() {
    _canShoot = false;
    SetAnimatorBool("Walk", true);
}

void Player::StopMoving() {
    // A caller that wants shooting to stay forbidden must clear the flag after this call.
    _canShoot = true;
    _isMoving = false;
    SetAnimatorBool("Walk", false);
    engine::Trace::Event("Player", "OnEndMoving");
    OnEndMoving.Raise();
}

void Player::JumpAnimation() {
    _canShoot = false;
}

void Player::ShowHitFlash(bool on) {
    engine::SkinnedMeshRenderer* model = _playerModel.Get();
    // Awake sets both materials together, so checking normalMat covers hitMat as well.
    if (model != nullptr && normalMat != nullptr) {
        model->SetMaterial(on ? hitMat : normalMat);
    }
}
