/*
 * Enters the navigation component types in the component registry and ties NavMeshSource to the
 * geometry collection of mesh builds.
 */
#include "engine/navigation/RegisterNavigationComponents.h"

#include "engine/core/ComponentType.h"
#include "engine/navigation/NavGeometryProviders.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshModifier.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/OffMeshLink.h"

namespace engine {

void RegisterNavigationComponents() {
    ComponentRegistry::Register<NavMeshSurface>();
    ComponentRegistry::Register<NavMeshSource>();
    ComponentRegistry::Register<NavMeshModifier>();
    ComponentRegistry::Register<NavMeshAgent>();
    ComponentRegistry::Register<NavMeshObstacle>();
    ComponentRegistry::Register<OffMeshLink>();
    // The provider is registered under the type of NavMeshSource, and the unchecked static_cast
    // relies on that: registering this function for another component type would make the cast
    // undefined.
    NavGeometryProviders::Register(ComponentTypeOf<NavMeshSource>(),
                                   [](const Component& component, NavGeometry& geometry, int area) {
                                       static_cast<const NavMeshSource&>(component).Collect(geometry, area);
                                   });
}

}  // namespace engine
