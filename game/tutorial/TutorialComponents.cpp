/*
 * Hands the three tutorial component types to the engine's registry; another tutorial component
 * would need its own line here.
 */
#include "game/tutorial/TutorialComponents.h"

#include "engine/core/ComponentType.h"
#include "game/tutorial/Tutorial.h"
#include "game/tutorial/TutorialAim.h"
#include "game/tutorial/TutorialHand.h"

void RegisterTutorialComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<Tutorial>();
    ComponentRegistry::Register<TutorialAim>();
    ComponentRegistry::Register<TutorialHand>();
}
