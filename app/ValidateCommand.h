#pragma once

#include <string>
#include <vector>

namespace quiver {

// `quiver validate [DIR]`: checks every content file under DIR (the content folder by default),
// prints each error on its own line as "file: object path: field: message" and returns 0 when
// there is none, 1 when there are errors, 2 for bad arguments. `args` are those after "validate".
int RunValidateCommand(const std::vector<std::string>& args);

}  // namespace quiver
