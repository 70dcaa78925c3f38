#pragma once

#include <memory>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/core/Singleton.h"

// The hero: his health and how enemy hits reach him (directly, or absorbed by the current wave's
// cover), the state flags other parts consult before they act, the arrow-hit counter of the slow
// motion, and the events through which camera, HUD, waves and enemies learn what happens to him.
// NavMeshPlayer adds walking between wave points; PlayerShoot, on the same object, aiming and
// shooting.
class Player : public Singleton<Player> {
    QUIVER_COMPONENT(Player)

public:
    static void Reflect(auto& type) {
        type.Field("timeLastEnemy", &Player::timeLastEnemy)
            .Field("timeLookAtEnemyDie", &Player::timeLookAtEnemyDie)
            .Field("health", &Player::health)
            .Field("animator", &Player::animator)
            .Field("_playerBody", &Player::_playerBody)
            .Field("_hitPoint", &Player::_hitPoint)
            .Field("_missPoints", &Player::_missPoints)
            .Field("_senceTime", &Player::_senceTime)
            .Field("_senceTimeScale", &Player::_senceTimeScale)
            .Field("_playerModel", &Player::_playerModel)
            .Field("_hitColor", &Player::_hitColor)
            .Field("hitColorTime", &Player::hitColorTime);
    }

    engine::Event<> OnGetDamage;
    engine::Event<> OnDead;
    engine::Event<> OnStartMoving;
    engine::Event<> OnEndMoving;
    engine::Event<> SenceOn;
    engine::Event<> SenceOff;
    engine::Event<> OnPreparedForShot;
    engine::Event<int> HitCountChanged;
    engine::Event<> NeedShake;

    // An enemy projectile reached the hero.
    void Hit(int damage);
    // An enemy fired a shot at the exposed hero: slow time for a moment.
    void SpiderSence();

    int Health() const { return health; }
    float TimeLastEnemy() const { return timeLastEnemy; }
    float TimeLookAtEnemyDie() const { return timeLookAtEnemyDie; }
    engine::Transform* PlayerBody() const { return _playerBody.Get(); }
    const std::vector<engine::Ref<engine::Transform>>& MissPoints() const { return _missPoints; }
    engine::Animator* GetAnimator() const { return animator.Get(); }
    engine::SkinnedMeshRenderer* PlayerModel() const { return _playerModel.Get(); }

    bool IsMoving() const { return _isMoving; }
    bool IsMovingPrepare() const { return _isMovingPrepare; }
    void SetIsMovingPrepare(bool value) { _isMovingPrepare = value; }
    bool IsDead() const { return _isDead; }
    bool CanShoot() const { return _canShoot; }
    void SetCanShoot(bool value) { _canShoot = value; }
    bool CanTakeDamage() const { return _canTakeDamage; }
    bool ReadyToShoot() const { return _readyToShoot; }
    // Raises OnPreparedForShot on every write of true, also when the flag already was true.
    void SetReadyToShoot(bool value);
    bool InCover() const { return _inCover; }
    // Also sets the animation flag "InCover".
    void SetInCover(bool value);
    int HitCount() const { return _hitCount; }
    void SetHitCount(int value);
    // Where enemies aim: the current wave's cover while the hero hides behind it, else his own
    // hit point.
    engine::Transform* HitPoint() const;

    // Sets an animation parameter on the hero's state machine, when he has one.
    void SetAnimatorTrigger(std::string_view name);
    void SetAnimatorBool(std::string_view name, bool value);

protected:
    void Awake() override;

    void EnableTakeDamage() { _canTakeDamage = true; }
    void DisableTakeDamage() { _canTakeDamage = false; }
    void PrepareForMoving();
    void StartMoving();
    void StopMoving();
    virtual void JumpAnimation();

    engine::RoutineHandle walkLoop;

private:
    engine::Routine HitRoutine(int damage);
    engine::Routine SenceTimer();
    void HitCover();
    void Dead();
    void DisableShoot() { _canShoot = false; }
    void ShowHitFlash(bool on);

    float timeLastEnemy = 1.0f;
    float timeLookAtEnemyDie = 0.75f;
    int health = 5;
    bool _isMoving = false;
    bool _isMovingPrepare = false;
    bool _isDead = false;
    bool _canShoot = true;
    bool _canTakeDamage = true;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> _playerBody;
    engine::Ref<engine::Transform> _hitPoint;
    std::vector<engine::Ref<engine::Transform>> _missPoints;
    float _senceTime = 2.0f;
    float _senceTimeScale = 0.5f;
    bool _readyToShoot = false;
    bool _inCover = false;
    int _hitCount = 0;
    std::shared_ptr<engine::Material> normalMat;
    std::shared_ptr<engine::Material> hitMat;
    engine::Ref<engine::SkinnedMeshRenderer> _playerModel;
    engine::Color _hitColor{1.0f, 0.0f, 0.0f, 1.0f};
    float hitColorTime = 0.1f;
};
