#pragma once

#include <filesystem>

#include "engine/content/ContentErrors.h"

namespace engine {
class ContentValidator;
}

// Adds to `quiver validate` the rules the game's components rely on, beyond what the loader
// checks: each game folder's own (`AddCoreContentChecks` in game/core/CoreContentRules.h and so
// on). `root` is the content folder being checked.
void AddGameContentChecks(engine::ContentValidator& validator, const std::filesystem::path& root);

// Every problem in the content folder `root` by the loader's rules and the game's, with every
// engine and game component and asset kind known: what `quiver validate` reports.
engine::ContentErrors ValidateGameContent(const std::filesystem::path& root);
