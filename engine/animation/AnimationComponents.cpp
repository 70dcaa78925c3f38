/*
 * Registers Animator by type; further animation components would get their own line here.
 */
#include "engine/animation/AnimationComponents.h"

#include "engine/animation/Animator.h"
#include "engine/core/ComponentType.h"

namespace engine {

void RegisterAnimationComponents() {
    ComponentRegistry::Register<Animator>();
}

}  // namespace engine
