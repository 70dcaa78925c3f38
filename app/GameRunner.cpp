#include "app/GameRunner.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Trace.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputTimeline.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Links.h"
#include "engine/platform/SdlHaptics.h"
#include "engine/render/GameDisplay.h"

namespace quiver {
namespace {

// Set by an interrupt or a termination request: the run stops after the frame, as at its limit,
// so that its trace, store and recording are written and the sanitizers report at exit.
volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int signal) {
    (void)signal;
    stopRequested = 1;
}

// A window hears the interrupt through its own quit event; a headless run through these.
class StopSignals {
public:
    explicit StopSignals(bool headless) : _installed(headless) {
        if (_installed) {
            _interrupt = std::signal(SIGINT, RequestStop);
            _terminate = std::signal(SIGTERM, RequestStop);
        }
    }
    ~StopSignals() {
        if (_installed) {
            std::signal(SIGINT, _interrupt);
            std::signal(SIGTERM, _terminate);
        }
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    bool _installed;
    void (*_interrupt)(int) = SIG_DFL;
    void (*_terminate)(int) = SIG_DFL;
};

// Closes the trace file however the run ends.
struct TraceFile {
    ~TraceFile() { engine::Trace::Close(); }
};

bool OpenTrace(const CommandLine& options) {
    if (options.traceFile.empty()) {
        return true;
    }
    std::string error;
    if (!engine::Trace::OpenFile(options.traceFile, &error)) {
        std::fprintf(stderr, "quiver: --trace %s: %s\n", options.traceFile.c_str(), error.c_str());
        return false;
    }
    return true;
}

// Closes the trace; a run whose trace lost lines fails, since whoever reads it would be misled.
int CloseTrace(const CommandLine& options, int exitCode) {
    std::string error;
    if (!options.traceFile.empty() && !engine::Trace::Close(&error)) {
        std::fprintf(stderr, "quiver: --trace %s: %s\n", options.traceFile.c_str(), error.c_str());
        return 1;
    }
    return exitCode;
}

// A --store or --screenshot path that could only fail: a folder, or a file in a folder that does
// not exist. Anything else goes on: the store copes with damaged files without losing them.
bool CheckOutputPath(const char* option, const std::string& path) {
    std::error_code status;
    const std::filesystem::path file(path);
    if (std::filesystem::is_directory(file, status)) {
        std::fprintf(stderr, "quiver: %s %s is a folder, not a file\n", option, path.c_str());
        return false;
    }
    const std::filesystem::path folder = file.parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, status)) {
        std::fprintf(stderr, "quiver: %s %s: folder %s does not exist\n", option, path.c_str(), folder.string().c_str());
        return false;
    }
    return true;
}

// Refuses files given on the command line that cannot be used, before the game starts.
bool CheckFiles(const CommandLine& options) {
    if (options.storeFile && !CheckOutputPath("--store", *options.storeFile)) {
        return false;
    }
    if (!options.screenshotFile.empty() && !CheckOutputPath("--screenshot", options.screenshotFile)) {
        return false;
    }
    if (!options.recordFile.empty() && !CheckOutputPath("--record", options.recordFile)) {
        return false;
    }
    if (!options.inputFile.empty() && !std::filesystem::is_regular_file(options.inputFile)) {
        std::fprintf(stderr, "quiver: --input %s: no such file\n", options.inputFile.c_str());
        return false;
    }
    return true;
}

// The seed of the run: --seed, else a recording's own, else the clock's.
GameSession::Options SessionOptions(const CommandLine& options, const engine::InputTimeline* timeline) {
    GameSession::Options session;
    session.headless = options.headless;
    session.contentDir = options.contentDir;
    session.storeFile = options.storeFile;
    const std::optional<uint64_t> recordedSeed = timeline != nullptr ? timeline->Recorded().seed : std::nullopt;
    session.seed = options.seed.value_or(recordedSeed.value_or(
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())));
    if (timeline != nullptr && options.headless) {
        session.frameSteps = timeline->Recorded().steps;
    }
    return session;
}

// Reads --input before the game is set up: a recording says how the run it replays was made.
bool LoadTimeline(const CommandLine& options, std::optional<engine::InputTimeline>& timeline) {
    if (options.inputFile.empty()) {
        return true;
    }
    std::string error;
    timeline = engine::InputTimeline::Load(options.inputFile, error);
    if (!timeline) {
        std::fprintf(stderr, "quiver: --input %s\n", error.c_str());
        return false;
    }
    return true;
}

// Pulses reach a vibration motor, and links a browser, only with a screen; headless runs trace
// them and no more.
class PlatformBackends {
public:
    explicit PlatformBackends(bool headless) {
        if (!headless) {
            _haptics = std::make_unique<engine::SdlHaptics>();
            engine::Haptics::SetBackend(_haptics.get());
            engine::Links::SetOpener(&_browser);
        }
    }
    ~PlatformBackends() {
        engine::Haptics::SetBackend(nullptr);
        engine::Links::SetOpener(nullptr);
    }
    PlatformBackends(const PlatformBackends&) = delete;
    PlatformBackends& operator=(const PlatformBackends&) = delete;

private:
    std::unique_ptr<engine::SdlHaptics> _haptics;
    engine::SdlLinkOpener _browser;
};

bool InstallContent(GameSession& session) {
    // Install logs what it finds (to standard error and the trace); printing it here again would
    // tell every settings error twice.
    engine::ContentErrors errors;
    const bool installed = session.Install(errors);
    if (!installed) {
        std::fprintf(stderr, "quiver: the content in %s cannot be used\n", session.Content().Root().string().c_str());
    }
    return installed;
}

bool RequestStartScene(const CommandLine& options, GameSession& session) {
    const bool requested =
        options.startScene.empty() ? session.Engine().Scenes().LoadScene(0) : session.StartScene(options.startScene);
    if (!requested) {
        std::fprintf(stderr, "quiver: no start-up scene to load\n");
    }
    return requested;
}

// The window, renderer and input of the run; headless, input and simulation without a window.
// A headless replay of a recording runs on the recorded screen.
std::unique_ptr<engine::GameDisplay> OpenDisplay(const CommandLine& options, engine::Engine& engine,
                                                 std::optional<engine::InputTimeline>& timeline) {
    if (options.headless && !options.screenshotFile.empty()) {
        std::fprintf(stderr,
                     "quiver: --screenshot needs a view to read: a headless run draws nothing (without a display, run "
                     "with SDL_VIDEODRIVER=offscreen instead of --headless)\n");
        return nullptr;
    }
    std::unique_ptr<engine::GameDisplay> display;
    std::string error;
    if (options.headless) {
        display = engine::GameDisplay::CreateHeadless(engine);
    } else {
        display = engine::GameDisplay::Create(engine, engine::WindowSettings{}, error);
        if (!display) {
            std::fprintf(stderr, "quiver: cannot open the game window: %s (use --headless to run without one)\n",
                         error.c_str());
            return nullptr;
        }
    }
    if (timeline) {
        if (const auto screen = timeline->Recorded().screen; screen && options.headless) {
            engine::Screen::SetSize(screen->x, screen->y);
        }
        display->Input().SetTimeline(std::move(*timeline));
        timeline.reset();
    }
    return display;
}

// When a run stops. A headless run always has a frame limit: --frames, or else
// HEADLESS_FRAME_LIMIT, which a run waiting for the level to end or the timeline to play out must
// not reach.
struct StopRules {
    int frameLimit = 0;  // 0: no limit
    bool untilInputEnds = false;
    bool untilCampaignEnds = false;  // --autoplay: after the container's last level is won
    const char* limitFailure = nullptr;  // why reaching the limit fails the run; null when it does not
};

StopRules StopRulesFor(const CommandLine& options) {
    StopRules rules;
    rules.frameLimit = options.frames;
    // A headless run driven by a timeline alone ends when the timeline has nothing more to play.
    rules.untilInputEnds = options.headless && options.frames == 0 && !options.untilEnd && !options.inputFile.empty();
    rules.untilCampaignEnds = options.autoplay != CommandLine::Autoplay::Off && options.frames == 0 && !options.untilEnd;
    if (options.untilEnd) {
        rules.limitFailure = "--until-end: the level had not ended";
    } else if (rules.untilInputEnds) {
        rules.limitFailure = "--input: the timeline had not played out";
    } else if (rules.untilCampaignEnds) {
        rules.limitFailure = "--autoplay: the last level had not been won";
    }
    if (options.headless && rules.frameLimit == 0) {
        rules.frameLimit = CommandLine::HEADLESS_FRAME_LIMIT;
    }
    return rules;
}

// Writes the screenshot when this is the frame it was asked for; false when it cannot be written.
bool SaveScreenshotIfDue(const CommandLine& options, engine::GameDisplay& display, int frame, bool last) {
    const bool due = !options.screenshotFile.empty() &&
                     (frame == options.screenshotFrame || (options.screenshotFrame == 0 && last));
    std::string error;
    if (due && !display.SaveScreenshot(options.screenshotFile, error)) {
        std::fprintf(stderr, "quiver: --screenshot %s\n", error.c_str());
        return false;
    }
    return true;
}

// A timeline has played once its last entry has; a recording, once the frames it recorded have
// run too, so that its replay ends where the recorded run did.
bool TimelinePlayed(const engine::InputTimeline& timeline, int frame) {
    return timeline.Finished() && frame >= timeline.Recorded().Frames();
}

// Runs frames until the run ends or its limit is reached; returns the exit code.
int RunFrames(const CommandLine& options, GameSession& session, engine::GameDisplay& display) {
    engine::Engine& engine = session.Engine();
    const StopRules rules = StopRulesFor(options);
    int frame = 0;
    bool started = false;
    while (true) {
        engine.Tick();
        ++frame;
        if (!started) {
            // The start-up scene is built during the first frame (a --scene one after the loader
            // scene); a failed build leaves the scene before it.
            const std::string& active = engine.Scenes().ActiveScene().Path();
            started = options.startScene.empty() ? !active.empty() : active == options.startScene;
            if (!started && !engine.Scenes().IsLoadPending()) {
                std::fprintf(stderr, "quiver: the start-up scene could not be loaded (see the log)\n");
                return 1;
            }
        }
        const bool ended = (options.untilEnd && session.LevelHasEnded()) || engine.QuitRequested() || stopRequested != 0 ||
                           display.QuitRequested() || (rules.untilInputEnds && TimelinePlayed(*display.Input().Timeline(), frame)) ||
                           (rules.untilCampaignEnds && session.LastLevelWon());
        const bool limitReached = rules.frameLimit > 0 && frame >= rules.frameLimit;
        if (!SaveScreenshotIfDue(options, display, frame, ended || limitReached)) {
            return 1;
        }
        display.EndFrame();
        if (ended) {
            break;
        }
        if (limitReached) {
            engine::Trace::Event("App", "Quit").Field("frames", frame);
            if (rules.limitFailure != nullptr) {
                std::fprintf(stderr, "quiver: %s after %d frames\n", rules.limitFailure, frame);
                return 1;
            }
            return 0;
        }
    }
    engine::Trace::Event("App", "Quit").Field("frames", frame);
    return 0;
}

// Writes the --record timeline; false when it cannot be written.
bool WriteRecording(const CommandLine& options, const engine::InputRecorder& recorder, uint64_t seed) {
    if (recorder.ScreenChanged()) {
        std::fprintf(stderr, "quiver: --record %s: the screen changed size during the run; the recording keeps the first\n",
                     options.recordFile.c_str());
    }
    std::string error;
    if (!recorder.Write(options.recordFile, seed, error)) {
        std::fprintf(stderr, "quiver: --record %s\n", error.c_str());
        return false;
    }
    return true;
}

}  // namespace

int RunGame(const CommandLine& options) {
    TraceFile traceCloser;
    std::optional<engine::InputTimeline> timeline;
    if (!OpenTrace(options) || !CheckFiles(options) || !LoadTimeline(options, timeline)) {
        return 1;
    }
    const GameSession::Options sessionOptions = SessionOptions(options, timeline ? &*timeline : nullptr);
    GameSession session(sessionOptions);
    PlatformBackends platform(options.headless);
    engine::Trace::Event("App", "Start").Field("seed", sessionOptions.seed).Field("headless", options.headless);
    if (!InstallContent(session)) {
        return 1;
    }
    // Declared after the session, so it goes first: its systems are added to the session's engine.
    std::unique_ptr<engine::GameDisplay> display = OpenDisplay(options, session.Engine(), timeline);
    if (!display) {
        return 1;
    }
    if (options.startLevel >= 0) {
        session.StoreStartLevel(options.startLevel);
    }
    if (!RequestStartScene(options, session)) {
        return 1;
    }
    std::unique_ptr<Autoplay> bot;
    if (options.autoplay != CommandLine::Autoplay::Off) {
        const auto mode = options.autoplay == CommandLine::Autoplay::Idle ? Autoplay::Mode::Idle : Autoplay::Mode::Play;
        bot = std::make_unique<Autoplay>(session.Engine(), mode, sessionOptions.seed);
        bot->SetPassThrough(display->GetWindow());
        display->Input().SetEventSource(bot.get());
    }
    const StopSignals signals(options.headless);
    engine::InputRecorder recorder;
    if (!options.recordFile.empty()) {
        display->Input().SetRecorder(&recorder);
    }
    int exitCode = RunFrames(options, session, *display);
    display->Input().SetEventSource(display->GetWindow());
    display->Input().SetRecorder(nullptr);
    if (!options.recordFile.empty() && !WriteRecording(options, recorder, sessionOptions.seed)) {
        exitCode = 1;
    }
    return CloseTrace(options, exitCode);
}

}  // namespace quiver
