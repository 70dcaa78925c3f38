/*
 * Turns hits, cold and fire into lost parts and death. LosePart, Freeze and Burn report the damage
 * to Enemy first and then branch on `_freeze` and `_burn`, since harm to a frozen or burning enemy
 * bursts it. Effects that take time run as routines: Dying, Freezing, and BurningRun with its
 * BurnTimer. Each death calls Enemy::Dead before DeadDemonstration, which bursts the body and then
 * lets the enemy drop its armour and go inactive.
 */
#include "game/enemies/EnemyBody.h"

#include <string_view>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/DeveloperOverlay.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyShoot.h"

namespace {

constexpr float FALL_END_DELAY = 0.5f;
constexpr float FALL_END_SPEED = 0.7f;
constexpr float FIRE_RUN_ARRIVAL = 0.5f;
constexpr float SHORTCUT_FREEZE_TIME = 3.0f;

std::string_view PartName(EnemyPartType type) { return engine::EnumName(type); }

}  // namespace

void EnemyBody::Awake() {
    EnemyBodyBase::Awake();
    // Both are looked up on the same object. Without an Enemy, LosePart, Freeze and Burn do
    // nothing.
    _enemy = GetComponent<::Enemy>();
    _enemyShoot = GetComponent<EnemyShoot>();
}

void EnemyBody::Update() {
    // A developer's shortcut to look at a frozen enemy; never part of play.
    if (engine::DeveloperOverlay::Shown() && engine::Input::GetKeyDown(engine::KeyCode::T)) {
        Freeze(SHORTCUT_FREEZE_TIME);
    }
}

void EnemyBody::LosePart(EnemyPartType enemyPartType) {
    ::Enemy* enemy = _enemy.Get();
    if (enemy == nullptr) {
        return;
    }
    engine::Trace::Event("EnemyBody", "LosePart").Field("name", enemy->Name()).Field("part", PartName(enemyPartType));
    enemy->GetDamage();
    // This test comes before the choice of part, so even a hit on the hand, which a healthy enemy
    // survives, is fatal here.
    if (_freeze || _burn) {
        KillAndBurst();
        return;
    }
    switch (enemyPartType) {
        case EnemyPartType::Body: ForceDead(); break;
        case EnemyPartType::Head: LoseHead(); break;
        case EnemyPartType::LeftHand: LoseLeftHand(); break;
        case EnemyPartType::RightHand: LoseRightHand(); break;
        case EnemyPartType::LeftLeg: LoseLeftLeg(); break;
        case EnemyPartType::RightLeg: LoseRightLeg(); break;
    }
}

// Frozen or burning, any further harm ends the enemy at once.
void EnemyBody::KillAndBurst() {
    // The flames and the burning run end before the burst. For an enemy that is only frozen this
    // does no harm, as a missing fire and an unset handle are both skipped.
    OffBurn();
    if (::Enemy* enemy = _enemy.Get()) {
        enemy->Dead();
    }
    DeadDemonstration();
}

void EnemyBody::LoseHead() { LoseFatalPart(_head); }
void EnemyBody::LoseLeftHand() { LoseHand(_leftHand); }
void EnemyBody::LoseRightHand() { LoseHand(_rightHand); }
void EnemyBody::LoseLeftLeg() { LoseFatalPart(_leftLeg); }
void EnemyBody::LoseRightLeg() { LoseFatalPart(_rightLeg); }

// A lost hand drops what it held; the enemy lives on. A dead enemy's parts are not severed.
void EnemyBody::LoseHand(const BodyPart& hand) {
    if (_enemy.Get() == nullptr || _enemy->IsDead()) {
        return;
    }
    // The weapon is dropped while the hand still exists; the hand is destroyed afterwards.
    LoseWeaponInHand(hand);
    DestroyBodyPart(hand);
}

// The head or a leg: the enemy dies and falls.
void EnemyBody::LoseFatalPart(const BodyPart& part) {
    if (_enemy.Get() == nullptr || _enemy->IsDead()) {
        return;
    }
    // The part is severed first, because ActivateRagdollDie only starts a routine and the rest of
    // the body bursts later.
    DestroyBodyPart(part);
    ActivateRagdollDie();
}

void EnemyBody::ForceDead() {
    if (::Enemy* enemy = _enemy.Get()) {
        enemy->Dead();
    }
    DeadDemonstration();
}

void EnemyBody::LoseWeaponInHand(const BodyPart& hand) {
    EnemyBodyBase::LoseWeaponInHand(hand);
    ::Enemy* enemy = _enemy.Get();
    if (enemy == nullptr) {
        return;
    }
    // After the base has dropped the weapon, the enemy stops and turns to the hero again, which
    // ends in another OnTookFightPosition. The turn is started only while the enemy's object is
    // active.
    if (enemy->GetGameObject().ActiveInHierarchy()) {
        enemy->StartRoutine(enemy->LookAtPlayer(false));
    }
    if (engine::Animator* animator = enemy->GetAnimator()) {
        animator->SetTrigger(enemy->ThreatAnimHash);
    }
    if (engine::NavMeshAgent* agent = enemy->Agent()) {
        agent->SetEnabled(false);
    }
}

void EnemyBody::DeadDemonstration() {
    if (::Enemy* enemy = _enemy.Get()) {
        engine::Trace::Event("EnemyBody", "Burst").Field("name", enemy->Name());
    }
    EnemyBodyBase::DeadDemonstration();
    // DeadFinish comes last because it deactivates the enemy's object. The reference is read
    // again, as the base's burst has run in between.
    if (::Enemy* enemy = _enemy.Get()) {
        enemy->DeadFinish();
    }
}

void EnemyBody::ActivateRagdollDie() {
    // The handle is never reset here, so a second fatal hit cannot start a second death. An enemy
    // killed in another way is refused too.
    if (_dying.IsSet() || _enemy.Get() == nullptr || _enemy->IsDead()) {
        return;
    }
    _dying = StartRoutine(Dying());
}

engine::Routine EnemyBody::Dying() {
    if (::Enemy* enemy = _enemy.Get()) {
        enemy->Dead();
        if (engine::NavMeshAgent* agent = enemy->Agent()) {
            // Enemy::Dead has just switched the agent off. It is switched on again here and sent
            // one unit ahead of the body.
            agent->SetEnabled(true);
            if (const engine::Transform* body = enemy->EnemyBody()) {
                agent->SetDestination(body->Position() + body->Forward());
            }
        }
    }
    // A frozen body does not go limp: the ragdoll waits until `_freeze` clears, and this class
    // only ever sets that flag.
    while (_freeze) {
        co_await engine::WaitNextFrame();
    }
    if (Ragdoll* ragdoll = _ragdoll.Get()) {
        ragdoll->TurnOnRagdoll();
    }
    co_await engine::WaitGameSeconds(FALL_END_DELAY);
    for (;;) {
        const engine::Rigidbody* checker = checkerFall.Get();
        // Without a checker there is nothing to wait for, and the body bursts right after the
        // fixed delay.
        if (checker == nullptr || checker->Velocity().y <= FALL_END_SPEED) {
            break;
        }
        co_await engine::WaitNextFrame();
    }
    OnFallEnd.Raise();
    DeadDemonstration();
}

void EnemyBody::Freeze(float time) {
    (void)time;  // a plain enemy never thaws
    ::Enemy* enemy = _enemy.Get();
    if (enemy == nullptr || enemy->IsDead()) {
        return;
    }
    enemy->GetDamage();
    // The first freeze only starts the routine. A freeze in a later frame finds the flag set and
    // falls through to the kill and burst below.
    if (!_freeze) {
        StartRoutine(Freezing());
        return;
    }
    enemy->Dead();
    DeadDemonstration();
}

engine::Routine EnemyBody::Freezing() {
    // Setting the flag at the end of the frame keeps one burst from shattering its own victim: if
    // it reaches three parts, all three Freeze calls still find `_freeze` false.
    co_await engine::WaitEndOfFrame();
    // A freezing burst reaches every part at once, each starting this routine in the same frame;
    // the first to run says so.
    const bool newlyFrozen = !_freeze;
    _freeze = true;
    _material = _freezeMaterial;
    for (const auto& entry : _renderers) {
        if (engine::Renderer* renderer = entry.Get()) {
            renderer->SetSharedMaterial(_freezeMaterial);
        }
    }
    if (::Enemy* enemy = _enemy.Get()) {
        if (newlyFrozen) {
            engine::Trace::Event("EnemyBody", "Freeze").Field("name", enemy->Name());
        }
        if (engine::Animator* animator = enemy->GetAnimator()) {
            animator->SetEnabled(false);
        }
        if (engine::NavMeshAgent* agent = enemy->Agent()) {
            agent->SetEnabled(false);
        }
    }
}

void EnemyBody::Burn(float time) {
    ::Enemy* enemy = _enemy.Get();
    if (enemy == nullptr || enemy->IsDead()) {
        return;
    }
    enemy->GetDamage();
    if (_burn || _freeze) {
        KillAndBurst();
        return;
    }
    _burning = StartRoutine(BurningRun(time));
}

engine::Routine EnemyBody::BurningRun(float time) {
    // As with freezing, `_burn` is set only at the end of the frame, so a second Burn in the same
    // frame does not yet burst the enemy.
    co_await engine::WaitEndOfFrame();
    _burn = true;
    // The base version is called by name on purpose. This class's override would also turn the
    // enemy to the hero and switch off the agent that the burning run needs.
    EnemyBodyBase::LoseWeaponInHand(_rightHand);
    EnemyBodyBase::LoseWeaponInHand(_leftHand);
    if (::Enemy* enemy = _enemy.Get()) {
        engine::Trace::Event("EnemyBody", "Burn").Field("name", enemy->Name());
        if (engine::Animator* animator = enemy->GetAnimator()) {
            animator->SetInteger(::Enemy::MovementAnimHash, 3);
            animator->SetTrigger(engine::Animator::StringToHash("Fired"));
        }
        // Left running, that routine would go on turning the body and, on arrival, start the
        // attack and switch the agent off.
        enemy->StopRunToFightPosition();
    }
    if (EnemyShoot* shoot = _enemyShoot.Get()) {
        shoot->StopShoot();
    }
    if (engine::GameObject* fire = _fire.Get()) {
        fire->SetActive(true);
    }
    // The timer starts before the checks below, so an enemy that cannot run still burns out in
    // time. As a routine of its own, it can stop this one through KillAndBurst.
    _burnCor = StartRoutine(BurnTimer(time));
    ::Enemy* enemy = _enemy.Get();
    engine::NavMeshAgent* agent = enemy != nullptr ? enemy->Agent() : nullptr;
    if (agent == nullptr) {
        co_return;
    }
    const engine::Transform* target = runToInFire.Get();
    if (target == nullptr) {
        engine::Log::Warning("EnemyBody on \"{}\": no runToInFire, it burns where it stands", Name());
        co_return;
    }
    if (agent->IsOnNavMesh() && !agent->PathPending()) {
        agent->SetDestination(target->Position());
    }
    agent->SetEnabled(true);
    agent->SetSpeed(_fireRunSpeed);
    for (;;) {
        enemy = _enemy.Get();
        agent = enemy != nullptr ? enemy->Agent() : nullptr;
        target = runToInFire.Get();
        if (agent == nullptr || target == nullptr) {
            co_return;
        }
        // On arrival the target's current position is set as the goal again, so a moving target is
        // followed. Arrival does not end the loop: it runs until OffBurn stops it or the agent or
        // target is gone.
        if (agent->IsOnNavMesh() && !agent->PathPending() && agent->RemainingDistance() < FIRE_RUN_ARRIVAL) {
            agent->SetDestination(target->Position());
        }
        co_await engine::WaitNextFrame();
    }
}

engine::Routine EnemyBody::BurnTimer(float time) {
    co_await engine::WaitGameSeconds(time);
    KillAndBurst();
}

void EnemyBody::OffBurn() {
    if (engine::GameObject* fire = _fire.Get()) {
        fire->SetActive(false);
    }
    // The handle is cleared after the stop, so calling OffBurn again is harmless.
    if (_burning.IsSet()) {
        StopRoutine(_burning);
        _burning = {};
    }
    _burn = false;
}
