/*
 * Checks a content folder against the loader's and the game's rules. ValidateGameContent registers
 * the component types, builds an engine and a validator for this one call, hands the validator the
 * asset kinds and the folder checks, then runs it. The checks must be added before Validate runs,
 * since that call yields the list that is returned.
 */
#include "game/GameContentRules.h"

#include "engine/content/ContentValidator.h"
#include "engine/RegisterEngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "game/GameAssets.h"
#include "game/GameComponents.h"
#include "game/bosses/BossesContentRules.h"
#include "game/bosses/GroundBossContentRules.h"
#include "game/core/CoreContentRules.h"
#include "game/enemies/EnemiesContentRules.h"
#include "game/hud/HudContentRules.h"
#include "game/player/PlayerContentRules.h"
#include "game/road/RoadContentRules.h"
#include "game/shop/ShopContentRules.h"
#include "game/tutorial/TutorialContentRules.h"
#include "game/waves/WavesContentRules.h"

// Each game folder adds the rules its own components rely on; new folders are added here.
void AddGameContentChecks(engine::ContentValidator& validator, const std::filesystem::path& root) {
    AddBossesContentChecks(validator);
    // Of these groups, only the core rules also take the content folder; the others get just the
    // validator.
    AddCoreContentChecks(validator, root);
    AddGroundBossContentChecks(validator);
    AddEnemiesContentChecks(validator);
    AddHudContentChecks(validator);
    AddPlayerContentChecks(validator);
    AddRoadContentChecks(validator);
    AddShopContentChecks(validator);
    AddTutorialContentChecks(validator);
    AddWavesContentChecks(validator);
}

engine::ContentErrors ValidateGameContent(const std::filesystem::path& root) {
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    engine::Engine engine;
    engine::ContentValidator validator;
    // The asset kinds are passed as functions, not called here, because there is no asset registry
    // at this point to register them on.
    validator.AddAssetKinds(&engine::RegisterEngineAssetKinds);
    validator.AddAssetKinds(&RegisterGameAssetKinds);
    AddGameContentChecks(validator, root);
    engine::ContentErrors errors = validator.Validate(engine, root);
    // Layers is static state that outlives the local engine, so it is reset explicitly, once the
    // errors are held in a local.
    engine::Layers::Reset();
    return errors;
}
