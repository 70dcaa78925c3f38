/*
 * Sets up the engine, store, content and asset kinds of one run, then starts scenes in it and
 * reports how the level stands. The constructor makes the parts ready, Install reads the content,
 * and a starting level has to be stored before the start-up scene is requested. The level queries
 * look up the running GameLoop and LoadSystem each time and answer false while these do not exist,
 * so they can be polled after every frame.
 */
#include "app/GameSession.h"

#include <filesystem>
#include <system_error>

#include "engine/RegisterEngineComponents.h"
#include "engine/core/Log.h"
#include "game/GameAssets.h"
#include "game/GameComponents.h"
#include "game/core/GameLoop.h"
#include "game/core/LoadSystem.h"

namespace quiver {
namespace {

// Component types are registered before the engine exists, once per process.
bool RegisterEverything() {
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    return true;
}

// Runs as the argument of the engine's initializer, which puts the registration ahead of the
// engine; the static keeps later sessions from repeating it.
std::unique_ptr<engine::FrameClock> MakeClock(const GameSession::Options& options) {
    static const bool registered = RegisterEverything();
    (void)registered;
    const bool headless = options.headless;
    // Recorded steps win over both other clocks, so a replay advances by the same time steps as
    // the run it came from.
    if (!options.frameSteps.empty()) {
        return std::make_unique<engine::SteppedFrameClock>(options.frameSteps);
    }
    if (headless) {
        return std::make_unique<engine::FixedFrameClock>();
    }
    return std::make_unique<engine::RealFrameClock>();
}

std::filesystem::path ContentRoot(const GameSession::Options& options) {
    return options.contentDir.empty() ? engine::Content::DefaultRoot() : options.contentDir;
}

}  // namespace

GameSession::GameSession(const Options& options)
    : _engine(MakeClock(options)), _content(_engine, ContentRoot(options)) {
    const std::string storePath = options.storeFile.value_or(engine::KeyValueStore::DefaultPath());
    // A store that cannot be opened does not stop the run; it costs only the saving of progress.
    if (!_engine.OpenStore(storePath)) {
        engine::Log::Warning("Progress is kept in memory for this run: {} cannot be written", storePath);
    }
    _engine.Rng().Seed(options.seed);
    _navigation.SetCacheFolder(_content.Root());
    _ui.SetScreenSize({DEFAULT_WIDTH, DEFAULT_HEIGHT});
    engine::RegisterEngineAssetKinds(_content.Assets());
    RegisterGameAssetKinds(_content.Assets());
}

GameSession::~GameSession() {
    // Members are destroyed after this body, so the scenes go while the engine, content and UI
    // they may use still exist.
    _engine.Scenes().UnloadAll();
}

bool GameSession::Install(engine::ContentErrors& errors) {
    return _content.Install(errors);
}

bool GameSession::StartScene(const std::string& path) {
    engine::SceneManager& scenes = _engine.Scenes();
    constexpr int LOADER_BUILD_INDEX = 1;
    const int buildIndex = scenes.BuildIndexOf(path);
    // The first two scenes of the build list, or any scene when the list has no loader, load
    // directly. A path outside the list has a negative index and goes through the loader.
    if (scenes.BuildList().size() <= static_cast<size_t>(LOADER_BUILD_INDEX) ||
        (buildIndex >= 0 && buildIndex <= LOADER_BUILD_INDEX)) {
        return scenes.LoadScene(path);
    }
    // The loader asks for the scene a frame later; a missing file is better told now.
    std::error_code status;
    if (!std::filesystem::is_regular_file(_content.Root() / path, status)) {
        engine::Log::Error("Scene {} is not in the content folder {}", path, _content.Root().string());
        return false;
    }
    // The path is handed over before the loader scene is requested, so it is there when the loader
    // runs.
    LoadSystem::PlayOnItsOwn(path);
    return scenes.LoadScene(LOADER_BUILD_INDEX);
}

bool GameSession::LastLevelWon() const {
    const GameLoop* loop = GameLoop::Existing();
    const LoadSystem* loader = LoadSystem::Existing();
    // LevelHasEnded() comes first because it is true only with a loop, which makes the loop call
    // after it valid. Ids count from 0: of 10 levels, the last is 9.
    if (!LevelHasEnded() || !loop->IsWinGame() || loader == nullptr || !loader->SceneOnItsOwn().empty() ||
        loader->CurrentLevelData() == nullptr || loader->LevelId() != loader->LevelCount() - 1) {
        return false;
    }
    // Continuing moves the loader on while the won level is still up: it is the last only while
    // it is the level the loader is on.
    const engine::SceneManager& scenes = const_cast<engine::Engine&>(_engine).Scenes();
    return !scenes.IsLoadPending() && scenes.ActiveScene().Path() == loader->CurrentLevelData()->scene.scenePath;
}

void GameSession::StoreStartLevel(int index) {
    // The keys LoadSystem reads; one commit, as a won level writes them.
    engine::KeyValueStore& store = _engine.Store();
    engine::KeyValueStore::Transaction together(store);
    // The two keys differ by one: index 0 is stored as levelKey 1 and levelIdKey 0.
    store.SetInt("levelKey", index + 1);
    store.SetInt("levelIdKey", index);
}

bool GameSession::LevelHasEnded() const {
    const GameLoop* loop = GameLoop::Existing();
    // Needs a started game, so the time before play begins does not count as an end. A win and a
    // loss both give true; LastLevelWon tells them apart.
    return loop != nullptr && loop->IsStartedGame() && !loop->IsActivePlay();
}

}  // namespace quiver
