/*
 * Hands the effect component types to the engine's registry; a new effect component needs its own
 * line here before content can place it by name.
 */
#include "game/effects/EffectsComponents.h"

#include "engine/core/ComponentType.h"
#include "game/effects/EnemyPartFxPool.h"
#include "game/effects/FxPool.h"
#include "game/effects/FxPresenter.h"
#include "game/effects/TrailClear.h"

void RegisterEffectsComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<EnemyPartFxPool>();
    ComponentRegistry::Register<FxPool>();
    ComponentRegistry::Register<FxPresenter>();
    ComponentRegistry::Register<TrailClear>();
}
