/*
 * Hands the player component types to the engine's registry, one templated Register call per type.
 * The calls pass nothing to one another and keep no state here. A component class added beside
 * these needs its own include and its own call, since nothing in this function finds types by
 * itself.
 */
#include "game/player/PlayerComponents.h"

#include "engine/core/ComponentType.h"
#include "game/player/AgentLinkMover.h"
#include "game/player/AimPosition.h"
#include "game/player/BowAnimationCallback.h"
#include "game/player/CameraShake.h"
#include "game/player/Control.h"
#include "game/player/ControlSystem.h"
#include "game/player/NavMeshPlayer.h"
#include "game/player/Player.h"
#include "game/player/PlayerAnimationCallback.h"
#include "game/player/PlayerShoot.h"
#include "game/player/SenceUI.h"
#include "game/player/SlowMoControl.h"

void RegisterPlayerComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<AgentLinkMover>();
    ComponentRegistry::Register<AimPosition>();
    ComponentRegistry::Register<BowAnimationCallback>();
    ComponentRegistry::Register<CameraShake>();
    ComponentRegistry::Register<Control>();
    ComponentRegistry::Register<ControlSystem>();
    ComponentRegistry::Register<NavMeshPlayer>();
    ComponentRegistry::Register<Player>();
    ComponentRegistry::Register<PlayerAnimationCallback>();
    ComponentRegistry::Register<PlayerShoot>();
    ComponentRegistry::Register<SenceUI>();
    ComponentRegistry::Register<SlowMoControl>();
}
