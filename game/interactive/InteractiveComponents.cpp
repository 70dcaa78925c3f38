/*
 * Enters the interactive component types into the engine's registry in one call.
 */
#include "game/interactive/InteractiveComponents.h"

#include "engine/core/ComponentType.h"
#include "game/interactive/ArrowBox.h"
#include "game/interactive/BreakableObject.h"
#include "game/interactive/Destruction.h"
#include "game/interactive/Dynamite.h"
#include "game/interactive/ExploseDestruction.h"
#include "game/interactive/Fire.h"
#include "game/interactive/HeavyPart.h"
#include "game/interactive/InteractionObjects.h"

void RegisterInteractiveComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<ArrowBox>();
    ComponentRegistry::Register<BreakableObject>();
    ComponentRegistry::Register<Destruction>();
    ComponentRegistry::Register<Dynamite>();
    ComponentRegistry::Register<ExploseDestruction>();
    ComponentRegistry::Register<Fire>();
    ComponentRegistry::Register<HeavyPart>();
    // The base is registered as a type of its own, beside ArrowBox, BreakableObject and Dynamite,
    // which derive from it.
    ComponentRegistry::Register<InteractionObjects>();
}
