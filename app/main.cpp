/*
 * Parses the command line and lets the chosen action decide the exit status: a parse error gives
 * 2, help and version print and give 0, and validating or playing returns the status of the
 * function it hands over to.
 */
#include <cstdio>

#include "app/CommandLine.h"
#include "app/GameRunner.h"
#include "app/ValidateCommand.h"

int main(int argc, char** argv) {
    const quiver::CommandLineResult parsed = quiver::ParseCommandLine(argc, argv);
    if (!parsed.Ok()) {
        std::fprintf(stderr, "quiver: %s\n", parsed.error.c_str());
        return 2;
    }
    const quiver::CommandLine& options = parsed.options;
    switch (options.action) {
        case quiver::CommandLine::Action::Help:
            std::fputs(quiver::HelpText(), stdout);
            return 0;
        case quiver::CommandLine::Action::Version:
            std::printf("quiver %s\n", QUIVER_VERSION);
            return 0;
        case quiver::CommandLine::Action::Validate:
            return quiver::RunValidateCommand(options.validateArgs);
        case quiver::CommandLine::Action::Play:
            // Leaves the switch for RunGame below.
            break;
    }
    return quiver::RunGame(options);
}
