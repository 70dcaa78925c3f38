/*
 * Makes the road chase's component types known to the engine's registry, one call per type.
 */
#include "game/road/RoadComponents.h"

#include "engine/core/ComponentType.h"
#include "game/road/CarPart.h"
#include "game/road/CarWave.h"
#include "game/road/DeadCarPart.h"
#include "game/road/LerpMoveToTarget.h"
#include "game/road/RoadCar.h"
#include "game/road/RoadCarBoss.h"
#include "game/road/RoadCarShoot.h"
#include "game/road/RoadMove.h"
#include "game/road/WheelRotate.h"

void RegisterRoadComponents() {
    using engine::ComponentRegistry;
    // RoadPart has no entry because it is a plain struct inside RoadMove's list, not a component;
    // RoadCarBoss needs its own beside its base RoadCar.
    ComponentRegistry::Register<RoadMove>();
    ComponentRegistry::Register<RoadCar>();
    ComponentRegistry::Register<RoadCarBoss>();
    ComponentRegistry::Register<CarPart>();
    ComponentRegistry::Register<DeadCarPart>();
    ComponentRegistry::Register<WheelRotate>();
    ComponentRegistry::Register<CarWave>();
    ComponentRegistry::Register<RoadCarShoot>();
    ComponentRegistry::Register<LerpMoveToTarget>();
}
