#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/camera/CameraRigSystem.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiPlatformBridge.h"
#include "engine/ui/UiSystem.h"

namespace quiver {

// One run of the game without its window: the engine with every engine part, the saved-progress
// store and the content, set up the same way for the app and for scenario tests. Unloads the
// scenes before the content and the engine parts go.
class GameSession {
public:
    struct Options {
        bool headless = true;  // A fixed 1/60 s clock; otherwise the real clock.
        std::filesystem::path contentDir;  // The build's content folder when empty.
        std::optional<std::string> storeFile;  // The player's data folder when unset.
        uint64_t seed = 0;
        // Frame lengths to play back (a recorded run's); after them, or when empty, the clock
        // `headless` says.
        std::vector<engine::SteppedFrameClock::Run> frameSteps;
    };

    explicit GameSession(const Options& options);
    ~GameSession();

    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Reads the content's settings into the engine; problems are in `errors`. False when the
    // content cannot be used at all.
    bool Install(engine::ContentErrors& errors);

    engine::Engine& Engine() { return _engine; }
    engine::Content& Content() { return _content; }
    engine::UiSystem& Ui() { return _ui; }

    // The view a headless run lays its screens out for: a portrait phone.
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;
    // Asks for the run to start on the scene at `path`. It is played through the level loader
    // (the scene at build index 1), as levels are, so that its result screens and restart button
    // work: a win there stores no progress and continuing goes on to the stored level. A scene of
    // the start-up chain, or content without a loader scene, is loaded alone. False when the scene
    // cannot be asked for.
    bool StartScene(const std::string& path);
    // True once a level has been played and its outcome decided.
    bool LevelHasEnded() const;
    // True once the level container's last level has been won (played from the list, not on its
    // own): where a campaign ends.
    bool LastLevelWon() const;
    // Stores the level at `index` of the container as the player's progress (its level number
    // one above the index), so that the loader starts on it.
    void StoreStartLevel(int index);

private:
    engine::Engine _engine;
    engine::PhysicsWorld _physics{_engine};
    engine::AnimationSystem _animation{_engine};
    engine::NavigationSystem _navigation{_engine};
    engine::TweenSystem _tweens{_engine};
    engine::CameraRigSystem _cameraRig{_engine};
    engine::UiSystem _ui{_engine};
    engine::UiPlatformBridge _uiBridge{_engine, _ui};
    engine::Content _content;
};

}  // namespace quiver
