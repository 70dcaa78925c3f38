/*
 * Turns argv into options in two passes: a loop reads the arguments from left to right, then a
 * chain of checks refuses options that contradict or depend on each other. The first error ends
 * the loop and skips the second pass, so one message comes out at a time. On an error the options
 * may be partly filled, so they mean something only when Ok() is true. `validate`, --help and
 * --version return from inside the first pass and never reach the combination checks.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <string_view>

#include <fmt/format.h>

namespace quiver {
namespace {

// The 36000 in this text is typed by hand, while the run uses CommandLine::HEADLESS_FRAME_LIMIT
// (60 * 60 * 10 = 36000); change both together.
constexpr const char* HELP_TEXT =
    "Usage: quiver [options]\n"
    "       quiver validate [DIR]   check every content file (default: the content folder)\n"
    "\n"
    "Quiver, a one-finger archer action game.\n"
    "\n"
    "Options:\n"
    "  --help                  show this help and exit\n"
    "  --version               print the version and exit\n"
    "  --headless              run without a window or GPU (needs --frames, --until-end, --autoplay\n"
    "                          or --input)\n"
    "  --frames N              quit after N frames\n"
    "  --until-end             quit when the level is won or lost (fails if it has not ended by\n"
    "                          --frames N, or headless by 36000 frames)\n"
    "  --input FILE            play the scripted touches in FILE (see docs/input.md); headless and\n"
    "                          without --frames or --until-end, quit when they have played (fails\n"
    "                          if they have not by 36000 frames)\n"
    "  --store FILE            keep saved progress in FILE instead of the player's data folder\n"
    "  --trace FILE            write the game's facts to FILE as JSON lines (see docs/trace.md)\n"
    "  --screenshot FILE       write a PNG of the view to FILE after the last frame\n"
    "  --screenshot-frame N    ... or after frame N instead\n"
    "  --seed N                seed the game's random numbers with N (for repeatable runs)\n"
    "  --content DIR           read content from DIR\n"
    "  --scene PATH            start in the scene file PATH (relative to the content folder)\n"
    "  --level INDEX           start on the level at INDEX of the level container (from 0), stored\n"
    "                          as saved progress first\n"
    "  --autoplay [idle]       let the bot play: it aims and shoots, presses the screens' buttons and\n"
    "                          stops after the container's last level (with --until-end, after one\n"
    "                          level); 'idle' only presses through the screens, never aims\n"
    "  --record FILE           write the input the run received to FILE (a timeline --input replays)\n";

// Writes out only on success, so a refused value leaves the option at its default.
template <typename T>
bool ParseNumber(std::string_view text, T minimum, T& out) {
    T value{};
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text: "12x" parses as 12 but stops at the x. Empty text, a
    // leading plus sign and a number too large for T fail through status, as does a minus sign
    // when T is unsigned.
    if (status != std::errc() || end != text.data() + text.size() || value < minimum) {
        return false;
    }
    out = value;
    return true;
}

}  // namespace

const char* HelpText() { return HELP_TEXT; }

CommandLineResult ParseCommandLine(int argc, const char* const* argv) {
    CommandLineResult result;
    CommandLine& options = result.options;
    // The word counts only as the first argument; after any option it is refused as unknown.
    if (argc > 1 && std::strcmp(argv[1], "validate") == 0) {
        options.action = CommandLine::Action::Validate;
        // With nothing after `validate`, argv + 2 equals argv + argc and the list is empty. The
        // arguments are passed on unchecked.
        options.validateArgs.assign(argv + 2, argv + argc);
        return result;
    }

    // Lets the check after the loop work in whichever order --screenshot and --screenshot-frame
    // were given.
    bool screenshotFrameGiven = false;
    // The helpers below also advance i when they take a value. A repeated option overwrites the
    // earlier one, so the last wins.
    for (int i = 1; i < argc && result.Ok(); ++i) {
        const std::string_view arg = argv[i];
        // The value of an option that takes one, or null (with the error set) when it is missing.
        auto value = [&]() -> const char* {
            // An empty argument counts as missing. Anything else is taken whatever it looks like,
            // so `--level -1` reaches the range check and gets its message.
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                result.error = fmt::format("{} needs a value (see quiver --help)", arg);
                return nullptr;
            }
            // Moves the loop's own index, so the value is not read as an option on the next pass.
            return argv[++i];
        };
        auto text = [&](std::string& out) {
            if (const char* given = value()) {
                out = given;
            }
        };
        auto whole = [&](int minimum, int& out) {
            if (const char* given = value()) {
                if (!ParseNumber<int>(given, minimum, out)) {
                    result.error = fmt::format("{}: expected a whole number of at least {}, got '{}'", arg, minimum, given);
                }
            }
        };

        // What follows --help is never looked at, but an error before it wins: `--frames 0 --help`
        // reports the frames.
        if (arg == "--help") {
            options.action = CommandLine::Action::Help;
            return result;
        } else if (arg == "--version") {
            options.action = CommandLine::Action::Version;
            return result;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            // 0 is refused because it stands for "no limit" in the options.
            whole(1, options.frames);
        } else if (arg == "--until-end") {
            options.untilEnd = true;
        } else if (arg == "--input") {
            text(options.inputFile);
        } else if (arg == "--store") {
            // storeFile is an optional, which the text helper's string reference cannot bind to;
            // it stays unset unless a value was given.
            if (const char* given = value()) {
                options.storeFile = given;
            }
        } else if (arg == "--trace") {
            text(options.traceFile);
        } else if (arg == "--screenshot") {
            text(options.screenshotFile);
        } else if (arg == "--screenshot-frame") {
            whole(1, options.screenshotFrame);
            screenshotFrameGiven = true;
        } else if (arg == "--seed") {
            if (const char* given = value()) {
                // Parsed at full 64-bit width: 18446744073709551615 is accepted, one more is
                // refused.
                uint64_t seed = 0;
                if (!ParseNumber<uint64_t>(given, 0, seed)) {
                    result.error = fmt::format("--seed: expected a whole number from 0 to {}, got '{}'",
                                               std::numeric_limits<uint64_t>::max(), given);
                }
                options.seed = seed;
            }
        } else if (arg == "--content") {
            text(options.contentDir);
        } else if (arg == "--scene") {
            text(options.startScene);
        } else if (arg == "--level") {
            // 0 is a real level here; the default of -1 is what marks the option as not given.
            whole(0, options.startLevel);
        } else if (arg == "--autoplay") {
            options.autoplay = CommandLine::Autoplay::Play;
            // The mode is optional, so the next argument is taken only if it is one of the two
            // words. In `--autoplay --headless` the second stays for the next pass of the loop.
            if (i + 1 < argc && (std::strcmp(argv[i + 1], "idle") == 0 || std::strcmp(argv[i + 1], "play") == 0)) {
                // Only "idle" or "play" gets here, so the first letter tells them apart.
                options.autoplay = argv[++i][0] == 'i' ? CommandLine::Autoplay::Idle : CommandLine::Autoplay::Play;
            }
        } else if (arg == "--record") {
            text(options.recordFile);
        } else {
            result.error = fmt::format("unknown option '{}' (see quiver --help)", arg);
        }
    }
    if (!result.Ok()) {
        return result;
    }

    const bool autoplay = options.autoplay != CommandLine::Autoplay::Off;
    // From here on the first rule that matches gives the message. A headless run has no window to
    // close, so something else must end it.
    if (options.headless && options.frames == 0 && options.inputFile.empty() && !options.untilEnd && !autoplay) {
        result.error = "--headless needs --frames N, --until-end, --autoplay or --input FILE to know when to stop";
    } else if (autoplay && !options.inputFile.empty()) {
        result.error = "--autoplay and --input both play the finger: give one of them";
    } else if (!options.recordFile.empty() && !options.inputFile.empty()) {
        result.error = "--record keeps the input of a played run; a run from --input FILE is FILE already";
    } else if (options.startLevel >= 0 && !options.startScene.empty()) {
        result.error = "--level and --scene both choose what to start: give one of them";
    } else if (screenshotFrameGiven && options.screenshotFile.empty()) {
        // Without a file, the frame number would have no effect.
        result.error = "--screenshot-frame needs --screenshot FILE";
    } else if (options.frames > 0 && options.screenshotFrame > options.frames) {
        // Frames count from 1: with --frames 100, frame 100 can be captured and 101 is refused.
        // Without --frames there is no last frame to compare with here.
        result.error = fmt::format("--screenshot-frame {} comes after the last frame ({})", options.screenshotFrame,
                                   options.frames);
    }
    return result;
}

}  // namespace quiver
