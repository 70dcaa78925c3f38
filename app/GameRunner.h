#pragma once

#include "app/CommandLine.h"

namespace quiver {

// Plays the game as the command line asks: opens the trace and the saved-progress store, reads the
// content, loads the start-up scene and runs frames until the frame limit, a quit request or the
// window closing. Returns the process exit code: 0 after a normal run, 1 when the content or the
// start-up scene cannot be used or a file given on the command line cannot be opened.
int RunGame(const CommandLine& options);

}  // namespace quiver
