/*
 * Hooks MaxTension to the animator's clip event at Awake; without an Animator nothing is hooked.
 */
#include "game/player/BowAnimationCallback.h"

#include "engine/animation/Animator.h"

void BowAnimationCallback::Awake() {
    if (engine::Animator* animator = GetComponent<engine::Animator>()) {
        animator->AddEventHandler("MaxTension", this, &BowAnimationCallback::MaxTension);
    }
}
