/*
 * Hands the component types of ads, consent and vibration to the engine's registry, with one
 * Register call for each type. A new component of this group needs its own call here.
 */
#include "game/services/ServicesComponents.h"

#include "engine/core/ComponentType.h"
#include "game/services/AdPlaceholder.h"
#include "game/services/MyAdsManager.h"
#include "game/services/MyPoliciesManager.h"
#include "game/services/PolicyPopup.h"
#include "game/services/VibrationHandler.h"

void RegisterServicesComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<AdPlaceholder>();
    ComponentRegistry::Register<MyAdsManager>();
    ComponentRegistry::Register<MyPoliciesManager>();
    ComponentRegistry::Register<PolicyPopup>();
    ComponentRegistry::Register<VibrationHandler>();
}
