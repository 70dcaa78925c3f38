#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/ContentErrors.h"

namespace quiver {

// Every problem in the content folder `root`, by the loader's rules and the game's.
engine::ContentErrors ValidateContent(const std::filesystem::path& root);

// `quiver validate [DIR]`: checks every content file under DIR (the content folder by default),
// prints each error on its own line as "file: object path: field: message" and returns 0 when
// there is none, 1 when there are errors, 2 for bad arguments. `args` are those after "validate".
int RunValidateCommand(const std::vector<std::string>& args);

}  // namespace quiver
