#include "game/core/LoadSystem.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Trace.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameLoop.h"
#include "game/services/MyAnalyticsManager.h"

const LevelContainer& LoadSystem::Container() const {
    static const LevelContainer empty;
    return levelContainer ? *levelContainer : empty;
}

namespace {

// PlayOnItsOwn's scene, for the run (engine) that asked for it.
struct SceneOnItsOwnRequest {
    uint64_t engineSerial = 0;
    std::string path;
};

SceneOnItsOwnRequest& PendingSceneOnItsOwn() {
    static SceneOnItsOwnRequest request;
    return request;
}

}  // namespace

void LoadSystem::PlayOnItsOwn(std::string scenePath) {
    PendingSceneOnItsOwn() = {engine::Engine::Current().Serial(), std::move(scenePath)};
}

void LoadSystem::Awake() {
    engine::DontDestroyOnLoad(GetGameObject());
    if (SceneOnItsOwnRequest& request = PendingSceneOnItsOwn(); request.engineSerial == GetEngine().Serial()) {
        _sceneOnItsOwn = std::move(request.path);
        request = {};
    }
    InitiazileData();
    MyAnalyticsManager::SetUniqueLevelsCount(levelCount);
    MyAnalyticsManager::SetLevelsRandomizer(true);
    OnSceneStartLoad.Raise();
    LoadRegularLevel();
}

namespace {

// The int stored under key when it lies in [minimum, maximum]. A value of another kind or out of
// range (a newer version's, or a damaged one) reads as absent with a warning, and is left stored:
// only the next saved level writes the key.
std::optional<int> StoredInt(engine::KeyValueStore& store, const std::string& key, int64_t minimum, int64_t maximum) {
    const std::optional<int64_t> stored = store.FindInt(key);
    if (!stored.has_value()) {
        return std::nullopt;
    }
    if (*stored < minimum || *stored > maximum) {
        engine::Log::Warning("LoadSystem: the stored \"{}\" {} is outside {}..{}; playing as if nothing were stored",
                             key, *stored, minimum, maximum);
        return std::nullopt;
    }
    return static_cast<int>(*stored);
}

}  // namespace

void LoadSystem::InitiazileData() {
    engine::KeyValueStore& store = GetEngine().Store();
    // The number only grows from 1, and must have room to grow; an index is checked against the
    // level list when it is played.
    level = StoredInt(store, levelKey, 1, std::numeric_limits<int>::max() - 1).value_or(1);
    levelId = StoredInt(store, levelIdKey, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())
                  .value_or(startLevelIndex);
    levelCount = static_cast<int>(Container().levelDatas.size());
}

void LoadSystem::LoadRegularLevel() {
    if (!_sceneOnItsOwn.empty()) {
        LoadSceneOnItsOwn();
        return;
    }
    if (levelCount <= 0) {
        engine::Log::Error("LoadSystem on \"{}\": field levelContainer: the level list is empty, so there is no level "
                           "to start (add entries to Container().levelDatas)",
                           Name());
        return;
    }
    if (levelId < 0 || levelId >= levelCount) {
        // A list shortened by an update, or an index asked for that is not there: play the start
        // level (or the first) instead. The stored index stays until the next level is saved, so
        // a version with the longer list finds it again.
        const int fallback = startLevelIndex >= 0 && startLevelIndex < levelCount ? startLevelIndex : 0;
        engine::Log::Warning("LoadSystem: level index {} is outside the level list of {} levels; playing index {}",
                             levelId, levelCount, fallback);
        levelId = fallback;
    }
    _currentLevelData = Container().levelDatas[static_cast<size_t>(levelId)];
    _hasCurrentLevelData = true;
    engine::Trace::Event("LoadSystem", "LoadLevel")
        .Field("level", level)
        .Field("levelId", levelId)
        .Field("scene", _currentLevelData.scene.scenePath);
    GetEngine().Scenes().LoadScene(_currentLevelData.scene.scenePath);
    WatchSceneLoads();
}

void LoadSystem::WatchSceneLoads() {
    // Once: subscribing on every load would raise OnSceneLoaded once more with each level played.
    if (!_subscribedToSceneLoads) {
        _subscribedToSceneLoads = true;
        GetEngine().Scenes().SceneLoaded.Subscribe<&LoadSystem::OnEngineSceneLoaded>(this);
    }
}

void LoadSystem::LoadSceneOnItsOwn() {
    engine::Trace::Event("LoadSystem", "LoadLevel")
        .Field("level", level)
        .Field("levelId", -1)
        .Field("scene", _sceneOnItsOwn);
    GetEngine().Scenes().LoadScene(_sceneOnItsOwn);
    WatchSceneLoads();
}

void LoadSystem::OnEngineSceneLoaded(engine::Scene& scene) {
    (void)scene;
    // A scene played on its own is outside the level list: winning it is no progress.
    if (GameLoop* loop = GameLoop::Existing(); loop != nullptr && _sceneOnItsOwn.empty()) {
        loop->OnWinGame.Subscribe<&LoadSystem::SaveProgressOnWin>(this);
    }
    OnSceneLoaded.Raise();
}

int LoadSystem::NextLevelId() const {
    // The wrap goes to index 1: index 0 is played only as the start of a fresh game. A list of a
    // single level has no index 1, so it wraps to 0.
    return levelId + 1 < levelCount ? levelId + 1 : (levelCount > 1 ? 1 : 0);
}

void LoadSystem::SaveProgressOnWin() {
    // A won level stays won: the next level is stored at once, with the values the win screen's
    // continue writes, so closing the game on the win screen does not lose it. What the player
    // sees (Level) moves on only when he continues.
    StoreProgress(level + 1, NextLevelId());
}

void LoadSystem::StoreProgress(int storedLevel, int storedLevelId) {
    // One commit: a kill between two would leave the next level's number over this level's index.
    engine::KeyValueStore& store = GetEngine().Store();
    engine::KeyValueStore::Transaction together(store);
    store.SetInt(levelKey, storedLevel);
    store.SetInt(levelIdKey, storedLevelId);
}

void LoadSystem::CalculateNextLevel() {
    if (!_sceneOnItsOwn.empty()) {
        // Continuing from a scene played on its own goes to the stored level, unchanged.
        _sceneOnItsOwn.clear();
        ForceReloadScene();
        return;
    }
    OnStartCalculateNextLevel.Raise();
    level = level + 1;
    levelId = NextLevelId();
    StoreProgress(level, levelId);
    OnEndCalculateNextLevel.Raise();
    ForceReloadScene();
}

void LoadSystem::ForceReloadScene() {
    MyAnalyticsManager::LevelRestart();
    OnSceneStartLoad.Raise();
    LoadRegularLevel();
}

void LoadSystem::LoadByIndex(int index) {
    _sceneOnItsOwn.clear();
    OnStartCalculateNextLevel.Raise();
    levelId = index;
    GetEngine().Store().SetInt(levelIdKey, levelId);
    OnEndCalculateNextLevel.Raise();
    OnSceneStartLoad.Raise();
    LoadRegularLevel();
}

void LoadSystem::LevelIncrease() {
    level = level + 1;
    GetEngine().Store().SetInt(levelKey, level);
}
