/*
 * Runs a fight from its first trigger to the last death. Awake collects the aggressors and
 * interactive objects below the wave and subscribes to their events. AgressorsToFight then acts
 * once, dropping the hit and interaction subscriptions as it starts each fighter, while
 * AgressorDead shrinks the list and, when it is empty, starts the routine that ends the wave. That
 * routine differs between a current wave and one cleared early.
 */
#include "game/aggressors/AggressorWave.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/player/Player.h"
#include "game/waves/WaveController.h"

void AggressorWave::Awake() {
    std::vector<Aggressor*> found;
    GetGameObject().GetComponentsInChildren(found);
    for (Aggressor* aggressor : found) {
        agresses.emplace_back(aggressor);
        PrepareAggressorBeforeAdd(*aggressor);
        aggressor->OnGetDamage.Subscribe<&AggressorWave::AgressorsToFight>(this);
    }
    std::vector<InteractionObjects*> interactive;
    GetGameObject().GetComponentsInChildren(interactive);
    for (InteractionObjects* object : interactive) {
        interactionObjects.emplace_back(object);
        object->OnInteract.Subscribe<&AggressorWave::AgressorsToFight>(this);
    }
    if (_startAtGetFightingStance) {
        if (Player* hero = Player::Existing()) {
            hero->OnPreparedForShot.Subscribe<&AggressorWave::AgressorsToFightOnThisWave>(this);
        }
    }
}

void AggressorWave::ActiveWave() {
    Wave::ActiveWave();
    if (_startAtActivate) {
        AgressorsToFight();
    }
}

void AggressorWave::CompleteWave() {
    EndShopping.Raise();
    if (Player* hero = Player::Existing()) {
        hero->SetAnimatorTrigger("LevelStart");
    }
}

void AggressorWave::AgressorsToFight() {
    if (_fightStart) {
        return;
    }
    // Set before anyone is started, so an event raised during StartAggro that leads back here
    // returns at once.
    _fightStart = true;
    for (const engine::Ref<InteractionObjects>& ref : interactionObjects) {
        if (InteractionObjects* object = ref.Get()) {
            object->OnInteract.Unsubscribe<&AggressorWave::AgressorsToFight>(this);
        }
    }
    // A copy: StartAggro may kill an aggressor, whose death edits the list.
    const std::vector<engine::Ref<Aggressor>> fighters = agresses;
    for (const engine::Ref<Aggressor>& ref : fighters) {
        // A reference may have gone empty since the aggressor was gathered; such entries are
        // skipped.
        if (Aggressor* aggressor = ref.Get()) {
            aggressor->OnGetDamage.Unsubscribe<&AggressorWave::AgressorsToFight>(this);
            aggressor->StartAggro();
        }
    }
}

void AggressorWave::AgressorsToFightOnThisWave() {
    // The hero's event reaches every wave subscribed to it, so a wave that is not current must
    // ignore it and wait for its own turn.
    if (WaveController::Instance()->GetCurrentWave() == this) {
        AgressorsToFight();
    }
}

void AggressorWave::AgressorDead(Aggressor& aggressor) {
    if (alreadyActivated) {
        return;
    }
    const auto found = std::find_if(agresses.begin(), agresses.end(),
                                    [&aggressor](const engine::Ref<Aggressor>& ref) { return ref.Get() == &aggressor; });
    // A death of an aggressor that is not in the list, or was already removed, changes nothing and
    // raises no OnEnemyDead.
    if (found == agresses.end()) {
        return;
    }
    agresses.erase(found);
    WaveController::Instance()->OnEnemyDead.Raise();
    // With three aggressors, the first two deaths leave two and then one and stop here; the third
    // empties the list and goes on to finish the wave.
    if (!agresses.empty()) {
        return;
    }
    SetAlreadyActivated();
    Player* hero = Player::Existing();
    // Without a hero the wave still finishes, after one second.
    const float delay = hero != nullptr ? hero->TimeLastEnemy() : 1.0f;
    if (_state != WaveState::Current) {
        // Cleared from afar before the hero got here: the wave is done and passes, but the hero,
        // still fighting (or walking to) another wave, is neither held nor sent on by it; the
        // controller skips it when its turn comes.
        StartRoutine(ClearAndPass(delay, false));
        return;
    }
    if (hero != nullptr) {
        hero->SetIsMovingPrepare(true);
    }
    StartRoutine(NextWaveDelay(delay));
}

// An aggressor added later counts towards clearing the wave, but its hits are not subscribed to
// the fight start. AgressorsToFight acts only once, so one added after that gets no StartAggro
// from this wave.
void AggressorWave::AddAgressor(Aggressor& aggressor) {
    agresses.emplace_back(&aggressor);
    PrepareAggressorBeforeAdd(aggressor);
}

void AggressorWave::PrepareAggressorBeforeAdd(Aggressor& aggressor) {
    aggressor.InitWave(this);
    aggressor.OnDead.Subscribe<&AggressorWave::AgressorDead>(this);
}
