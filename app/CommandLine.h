#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quiver {

// What the player (or a test) asked for on the command line. Parsing never exits the process:
// main() decides what to do with the result.
struct CommandLine {
    enum class Action {
        Play,  // Run the game (in a window, or headless).
        Help,
        Version,
        Validate,  // `quiver validate [DIR]`; validateArgs hold what follows.
    };

    Action action = Action::Play;
    std::vector<std::string> validateArgs;

    bool headless = false;
    // Frames to run before quitting; 0 runs until the window closes (a headless run needs a limit:
    // --frames, --until-end, or --input, whose timeline ends).
    int frames = 0;
    // Stop once the level is won or lost; --frames (or, headless, HEADLESS_FRAME_LIMIT) caps the
    // wait, and reaching the cap without an end is a failure.
    bool untilEnd = false;
    // The frames a headless run without --frames may take: ten minutes of game time. A run that
    // waits for the level to end, or for its timeline to play out, fails when it gets here.
    static constexpr int HEADLESS_FRAME_LIMIT = 60 * 60 * 10;
    // Scripted input (touch timeline); see docs/input.md. Headless, without --frames or
    // --until-end, the run ends when the timeline has played.
    std::string inputFile;
    std::optional<std::string> storeFile;  // Saved progress; the player's data folder when unset.
    std::string traceFile;  // JSON-lines trace of game facts; none when empty.
    std::string screenshotFile;  // PNG written after screenshotFrame (the last frame when 0).
    int screenshotFrame = 0;
    std::optional<uint64_t> seed;  // Seed of the game's random numbers; from the clock when unset.
    std::string contentDir;  // The content folder; the one the build was made with when empty.
    std::string startScene;  // A scene path to start in instead of build index 0.
    // The container's level index to start on, stored as saved progress before the start (a
    // level check's fresh store); -1 leaves the store as it is.
    int startLevel = -1;

    // The finger is played by the bot (app/Autoplay.h): Play aims and shoots, Idle only presses
    // through the screens. It stops after the container's last level is won (with --until-end,
    // when one level ends; with --frames, after those frames, playing round the campaign).
    enum class Autoplay { Off, Play, Idle };
    Autoplay autoplay = Autoplay::Off;
    // Writes the input the run received to this file as a replayable timeline; none when empty.
    std::string recordFile;
};

struct CommandLineResult {
    CommandLine options;
    // Empty when the arguments are good; otherwise one message naming the argument at fault.
    std::string error;

    bool Ok() const { return error.empty(); }
};

// Reads argv[1..argc). Each option's value is checked here (numbers in range, files given), so a
// bad argument is refused before anything is opened or written.
CommandLineResult ParseCommandLine(int argc, const char* const* argv);

// The text of `quiver --help`.
const char* HelpText();

}  // namespace quiver
