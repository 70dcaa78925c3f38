/*
 * Binds two clip event names to this component's methods; without an Animator on the same object
 * nothing is bound.
 */
#include "game/enemies/EnemyAnimationCallback.h"

#include "engine/animation/Animator.h"

void EnemyAnimationCallback::Awake() {
    if (engine::Animator* animator = GetComponent<engine::Animator>()) {
        animator->AddEventHandler("Shoot", this, &EnemyAnimationCallback::Shoot);
        animator->AddEventHandler("EndReacting", this, &EnemyAnimationCallback::EndReacting);
    }
}
