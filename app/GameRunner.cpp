#include "app/GameRunner.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Trace.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Links.h"
#include "engine/platform/SdlHaptics.h"
#include "engine/render/GameDisplay.h"

namespace quiver {
namespace {

// Closes the trace file however the run ends.
struct TraceFile {
    ~TraceFile() { engine::Trace::Close(); }
};

// A --store path that could only fail: a folder, or a file in a folder that does not exist.
// Anything else goes to the store, which copes with damaged files without losing them.
bool CheckStorePath(const std::string& path) {
    std::error_code status;
    const std::filesystem::path file(path);
    if (std::filesystem::is_directory(file, status)) {
        std::fprintf(stderr, "quiver: --store %s is a folder, not a file\n", path.c_str());
        return false;
    }
    const std::filesystem::path folder = file.parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, status)) {
        std::fprintf(stderr, "quiver: --store %s: folder %s does not exist\n", path.c_str(), folder.string().c_str());
        return false;
    }
    return true;
}

// The window, renderer and input of the run; headless, input and simulation without a window.
std::unique_ptr<engine::GameDisplay> OpenDisplay(const CommandLine& options, engine::Engine& engine) {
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
    if (!options.inputFile.empty() && !display->LoadInputTimeline(options.inputFile, error)) {
        std::fprintf(stderr, "quiver: --input %s\n", error.c_str());
        return nullptr;
    }
    return display;
}

}  // namespace

int RunGame(const CommandLine& options) {
    TraceFile traceCloser;
    if (!options.traceFile.empty()) {
        std::string error;
        if (!engine::Trace::OpenFile(options.traceFile, &error)) {
            std::fprintf(stderr, "quiver: --trace %s: %s\n", options.traceFile.c_str(), error.c_str());
            return 1;
        }
    }
    if (options.storeFile && !CheckStorePath(*options.storeFile)) {
        return 1;
    }
    if (!options.inputFile.empty() && !std::filesystem::is_regular_file(options.inputFile)) {
        std::fprintf(stderr, "quiver: --input %s: no such file\n", options.inputFile.c_str());
        return 1;
    }

    GameSession::Options sessionOptions;
    sessionOptions.headless = options.headless;
    sessionOptions.contentDir = options.contentDir;
    sessionOptions.storeFile = options.storeFile;
    sessionOptions.seed = options.seed.value_or(
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    GameSession session(sessionOptions);
    // Pulses reach a vibration motor, and links a browser, only with a screen; headless runs trace
    // them and no more.
    std::unique_ptr<engine::SdlHaptics> haptics;
    engine::SdlLinkOpener browser;
    if (!options.headless) {
        haptics = std::make_unique<engine::SdlHaptics>();
        engine::Haptics::SetBackend(haptics.get());
        engine::Links::SetOpener(&browser);
    }
    struct PlatformReset {
        ~PlatformReset() {
            engine::Haptics::SetBackend(nullptr);
            engine::Links::SetOpener(nullptr);
        }
    } platformReset;
    engine::Engine& engine = session.Engine();
    engine::Trace::Event("App", "Start").Field("seed", sessionOptions.seed).Field("headless", options.headless);

    engine::ContentErrors errors;
    const bool installed = session.Install(errors);
    for (const engine::ContentError& error : errors.All()) {
        std::fprintf(stderr, "%s\n", error.Format().c_str());
    }
    if (!installed) {
        std::fprintf(stderr, "quiver: the content in %s cannot be used\n", session.Content().Root().string().c_str());
        return 1;
    }

    // Declared after the session, so it goes first: its systems are added to the session's engine.
    std::unique_ptr<engine::GameDisplay> display = OpenDisplay(options, engine);
    if (!display) {
        return 1;
    }

    engine::SceneManager& scenes = engine.Scenes();
    const bool requested = options.startScene.empty() ? scenes.LoadScene(0) : session.StartScene(options.startScene);
    if (!requested) {
        std::fprintf(stderr, "quiver: no start-up scene to load\n");
        return 1;
    }

    int frameLimit = options.frames;
    if (options.untilEnd && frameLimit == 0 && options.headless) {
        frameLimit = CommandLine::UNTIL_END_FRAME_LIMIT;
    }
    // A headless run driven by a timeline alone ends when the timeline has nothing more to play.
    const bool untilInputEnds = options.headless && frameLimit == 0 && !options.untilEnd && !options.inputFile.empty();
    int frame = 0;
    bool started = false;
    while (true) {
        engine.Tick();
        ++frame;
        if (!started) {
            // The start-up scene is built during the first frame (a --scene one after the loader
            // scene); a failed build leaves the scene before it.
            const std::string& active = scenes.ActiveScene().Path();
            started = options.startScene.empty() ? !active.empty() : active == options.startScene;
            if (!started && !scenes.IsLoadPending()) {
                std::fprintf(stderr, "quiver: the start-up scene could not be loaded (see the log)\n");
                return 1;
            }
        }
        const bool ended = (options.untilEnd && session.LevelHasEnded()) || engine.QuitRequested() ||
                           display->QuitRequested() || (untilInputEnds && display->Input().Timeline()->Finished());
        const bool limitReached = frameLimit > 0 && frame >= frameLimit;
        const bool last = ended || limitReached;
        if (!options.screenshotFile.empty() && (frame == options.screenshotFrame || (options.screenshotFrame == 0 && last))) {
            std::string error;
            if (!display->SaveScreenshot(options.screenshotFile, error)) {
                std::fprintf(stderr, "quiver: --screenshot %s\n", error.c_str());
                return 1;
            }
        }
        display->EndFrame();
        if (ended) {
            break;
        }
        if (limitReached) {
            if (options.untilEnd) {
                std::fprintf(stderr, "quiver: --until-end: the level had not ended after %d frames\n", frame);
                engine::Trace::Event("App", "Quit").Field("frames", frame);
                return 1;
            }
            break;
        }
    }
    engine::Trace::Event("App", "Quit").Field("frames", frame);
    return 0;
}

}  // namespace quiver
