#include "game/core/LoadSystem.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Trace.h"
#include "game/core/GameLoop.h"
#include "game/services/MyAnalyticsManager.h"

const LevelContainer& LoadSystem::Container() const {
    static const LevelContainer empty;
    return levelContainer ? *levelContainer : empty;
}

void LoadSystem::Awake() {
    engine::DontDestroyOnLoad(GetGameObject());
    InitiazileData();
    MyAnalyticsManager::SetUniqueLevelsCount(levelCount);
    MyAnalyticsManager::SetLevelsRandomizer(true);
    OnSceneStartLoad.Raise();
    LoadRegularLevel();
}

void LoadSystem::InitiazileData() {
    engine::KeyValueStore& store = GetEngine().Store();
    level = store.HasKey(levelKey) ? static_cast<int>(store.GetInt(levelKey, 1)) : 1;
    levelId = store.HasKey(levelIdKey) ? static_cast<int>(store.GetInt(levelIdKey, startLevelIndex)) : startLevelIndex;
    levelCount = static_cast<int>(Container().levelDatas.size());
}

void LoadSystem::LoadRegularLevel() {
    if (levelCount <= 0) {
        engine::Log::Error("LoadSystem on \"{}\": field levelContainer: the level list is empty, so there is no level "
                           "to start (add entries to Container().levelDatas)",
                           Name());
        return;
    }
    if (levelId < 0 || levelId >= levelCount) {
        // A list shortened by an update, or an index asked for that is not there: play the start
        // level (or the first) instead, and keep that, so the next run does not trip again.
        const int fallback = startLevelIndex >= 0 && startLevelIndex < levelCount ? startLevelIndex : 0;
        engine::Log::Warning("LoadSystem: level index {} is outside the level list of {} levels; playing index {}",
                             levelId, levelCount, fallback);
        levelId = fallback;
        GetEngine().Store().SetInt(levelIdKey, levelId);
    }
    _currentLevelData = Container().levelDatas[static_cast<size_t>(levelId)];
    _hasCurrentLevelData = true;
    engine::Trace::Event("LoadSystem", "LoadLevel")
        .Field("level", level)
        .Field("levelId", levelId)
        .Field("scene", _currentLevelData.scene.scenePath);
    GetEngine().Scenes().LoadScene(_currentLevelData.scene.scenePath);
    // Once: subscribing on every load would raise OnSceneLoaded once more with each level played.
    if (!_subscribedToSceneLoads) {
        _subscribedToSceneLoads = true;
        GetEngine().Scenes().SceneLoaded.Subscribe<&LoadSystem::OnEngineSceneLoaded>(this);
    }
}

void LoadSystem::OnEngineSceneLoaded(engine::Scene& scene) {
    (void)scene;
    if (GameLoop* loop = GameLoop::Existing()) {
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
    engine::KeyValueStore& store = GetEngine().Store();
    store.SetInt(levelKey, level + 1);
    store.SetInt(levelIdKey, NextLevelId());
}

void LoadSystem::CalculateNextLevel() {
    OnStartCalculateNextLevel.Raise();
    level = level + 1;
    levelId = NextLevelId();
    engine::KeyValueStore& store = GetEngine().Store();
    store.SetInt(levelKey, level);
    store.SetInt(levelIdKey, levelId);
    OnEndCalculateNextLevel.Raise();
    ForceReloadScene();
}

void LoadSystem::ForceReloadScene() {
    MyAnalyticsManager::LevelRestart();
    OnSceneStartLoad.Raise();
    LoadRegularLevel();
}

void LoadSystem::LoadByIndex(int index) {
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
