#pragma once

#include <filesystem>

namespace engine {
class ContentValidator;
}

// Adds to `quiver validate` the rules level loading relies on, beyond what the loader checks: a
// level list that is not empty and a start index inside it, level scenes that exist. `root` is the
// content folder being checked.
void AddCoreContentChecks(engine::ContentValidator& validator, const std::filesystem::path& root);
