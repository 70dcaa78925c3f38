/*
 * Settles which folder to check, has ValidateGameContent collect the errors, and turns the result
 * into output and an exit status: the errors themselves go to stdout, while the closing count and
 * the complaints about arguments go to stderr.
 */
#include "app/ValidateCommand.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/content/ContentValidator.h"
#include "engine/RegisterEngineComponents.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "game/GameAssets.h"
#include "game/GameComponents.h"
#include "game/GameContentRules.h"

namespace quiver {

int RunValidateCommand(const std::vector<std::string>& args) {
    if (args.size() > 1) {
        std::fprintf(stderr, "quiver validate: expected at most one folder (see quiver --help)\n");
        return 2;
    }
    const std::filesystem::path root = args.size() == 1 ? std::filesystem::path(args[0]) : engine::Content::DefaultRoot();
    // The error_code overload keeps is_directory from throwing, so a path that is missing or
    // cannot be read gives false and ends as status 2, not as a content error.
    std::error_code status;
    if (!std::filesystem::is_directory(root, status)) {
        std::fprintf(stderr, "quiver validate: %s is not a folder\n", root.string().c_str());
        return 2;
    }
    const engine::ContentErrors errors = ValidateGameContent(root);
    for (const engine::ContentError& error : errors.All()) {
        std::printf("%s\n", error.Format().c_str());
    }
    if (!errors.Empty()) {
        std::fprintf(stderr, "quiver validate: %zu error%s in %s\n", errors.Count(), errors.Count() == 1 ? "" : "s",
                     root.string().c_str());
        return 1;
    }
    std::printf("quiver validate: %s is valid\n", root.string().c_str());
    return 0;
}

}  // namespace quiver
