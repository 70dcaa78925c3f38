#include <cstdio>
#include <cstring>

#include "app/ValidateCommand.h"

namespace {

constexpr const char* HELP_TEXT =
    "Usage: quiver [options]\n"
    "       quiver validate [DIR]   check every content file (default: the content folder)\n"
    "\n"
    "Quiver, a one-finger archer action game.\n"
    "\n"
    "Options:\n"
    "  --help       show this help and exit\n"
    "  --version    print the version and exit\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "validate") == 0) {
        return quiver::RunValidateCommand(argc - 2, argv + 2);
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(HELP_TEXT, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("quiver %s\n", QUIVER_VERSION);
            return 0;
        }
        std::fprintf(stderr, "quiver: unknown option '%s' (see quiver --help)\n", argv[i]);
        return 2;
    }
    std::fputs(HELP_TEXT, stdout);
    return 0;
}
