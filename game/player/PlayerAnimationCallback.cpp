/*
 * Hooks three named animator events to the matching member functions in Awake; with no Animator on
 * the object nothing is hooked up.
 */
#include "game/player/PlayerAnimationCallback.h"

#include "engine/animation/Animator.h"

void PlayerAnimationCallback::Awake() {
    if (engine::Animator* animator = GetComponent<engine::Animator>()) {
        animator->AddEventHandler("Shoot", this, &PlayerAnimationCallback::Shoot);
        animator->AddEventHandler("StartPulling", this, &PlayerAnimationCallback::StartPulling);
        animator->AddEventHandler("StartStance", this, &PlayerAnimationCallback::StartStance);
    }
}
