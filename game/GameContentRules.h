#pragma once

#include <filesystem>

#include "engine/content/ContentErrors.h"

namespace engine {
class ContentValidator;
}

// Adds to `quiver validate` the rules the game's components rely on, beyond what the loader
// checks: a level list that is not empty and a start index inside it, level scenes that exist,
// a hero with his animator, hit point and miss points, waves with their points. `root` is the
// content folder being checked.
void AddGameContentChecks(engine::ContentValidator& validator, const std::filesystem::path& root);

// Every problem in the content folder `root` by the loader's rules and the game's, with every
// engine and game component and asset kind known: what `quiver validate` reports.
engine::ContentErrors ValidateGameContent(const std::filesystem::path& root);
