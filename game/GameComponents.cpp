/*
 * Makes the game's component types known by calling one registration function per game folder. The
 * calls take no arguments and return nothing, so their effect lies in shared registration state
 * and not in any object the caller holds. ValidateGameContent relies on this by calling it before
 * it builds its engine and validator.
 */
#include "game/GameComponents.h"

#include "game/aggressors/AggressorsComponents.h"
#include "game/bosses/BossesComponents.h"
#include "game/core/CoreComponents.h"
#include "game/effects/EffectsComponents.h"
#include "game/enemies/EnemiesComponents.h"
#include "game/hud/HudComponents.h"
#include "game/interactive/InteractiveComponents.h"
#include "game/player/PlayerComponents.h"
#include "game/pools/PoolsComponents.h"
#include "game/projectiles/ProjectilesComponents.h"
#include "game/range/RangeComponents.h"
#include "game/road/RoadComponents.h"
#include "game/screens/ScreensComponents.h"
#include "game/services/ServicesComponents.h"
#include "game/shop/ShopComponents.h"
#include "game/tutorial/TutorialComponents.h"
#include "game/ui/UiComponents.h"
#include "game/waves/WavesComponents.h"

// Each game folder registers its own types; new folders are added here.
void RegisterGameComponents() {
    // The calls run in alphabetical order by folder, not in order of inheritance: AggressorWave is
    // registered here, though its base Wave belongs to the waves folder, which comes last.
    RegisterAggressorsComponents();
    RegisterBossesComponents();
    RegisterCoreComponents();
    RegisterEffectsComponents();
    RegisterEnemiesComponents();
    RegisterHudComponents();
    RegisterInteractiveComponents();
    RegisterPlayerComponents();
    RegisterPoolsComponents();
    RegisterProjectilesComponents();
    RegisterRangeComponents();
    RegisterRoadComponents();
    RegisterScreensComponents();
    RegisterServicesComponents();
    RegisterShopComponents();
    RegisterTutorialComponents();
    RegisterUiComponents();
    RegisterWavesComponents();
}
