#pragma once

#include <string>

#include "engine/content/Asset.h"
#include "engine/core/Event.h"
#include "game/core/LevelContainer.h"
#include "game/core/Singleton.h"

// Knows which level the player is on, loads its scene and moves on after a win. Made once at
// start-up (in the scene at build index 1), it survives every scene load and keeps two numbers in
// the store: the level number the player sees ("levelKey", only grows) and the index of the level
// scene in the container ("levelIdKey", wraps to 1 at the end of the list).
//
// A scene started on its own (from the command line, say) is played through the loader too, so
// that its screens and buttons work: the loader opens that scene in place of the stored level; a
// win there stores nothing; a restart or a retry plays that scene again; the win screen's continue
// (or a developer jump) goes back to the level list, to the stored level unchanged.
class LoadSystem : public Singleton<LoadSystem> {
    QUIVER_COMPONENT(LoadSystem)

public:
    static void Reflect(auto& type) {
        type.Field("levelContainer", &LoadSystem::levelContainer)
            .Field("startLevelIndex", &LoadSystem::startLevelIndex)
            .Field("levelIdKey", &LoadSystem::levelIdKey)
            .Field("levelKey", &LoadSystem::levelKey);
    }

    engine::Event<> OnStartCalculateNextLevel;
    engine::Event<> OnEndCalculateNextLevel;
    engine::Event<> OnSceneStartLoad;
    engine::Event<> OnSceneLoaded;

    void InitiazileData();
    void LoadScene() { LoadRegularLevel(); }
    void LoadRegularLevel();
    void CalculateNextLevel();
    void ForceReloadScene();
    void LoadByIndex(int index);
    void LevelIncrease();
    void GetAvailableWith(int max) { (void)max; }

    // The next LoadSystem made in this run opens `scenePath` in place of the stored level.
    static void PlayOnItsOwn(std::string scenePath);
    // The scene started on its own that is being played, or empty when the level list is.
    std::string_view SceneOnItsOwn() const { return _sceneOnItsOwn; }

    // The level list; empty when the field names no container (or it failed to load).
    const LevelContainer& Container() const;
    std::string_view ContainerPath() const { return levelContainer.Path(); }
    int Level() const { return level; }
    int LevelId() const { return levelId; }
    int LevelCount() const { return levelCount; }
    int StartLevelIndex() const { return startLevelIndex; }
    const LevelData* CurrentLevelData() const { return _hasCurrentLevelData ? &_currentLevelData : nullptr; }
    bool TutorialShowed() const { return tutorialShowed; }
    void SetTutorialShowed(bool showed) { tutorialShowed = showed; }

protected:
    void Awake() override;

private:
    void OnEngineSceneLoaded(engine::Scene& scene);
    void LoadSceneOnItsOwn();
    void WatchSceneLoads();
    void SaveProgressOnWin();
    void StoreProgress(int storedLevel, int storedLevelId);
    int NextLevelId() const;

    engine::Asset<LevelContainer> levelContainer;
    int level = 1;
    int levelId = 1;
    int levelCount = -1;
    int startLevelIndex = 0;
    std::string levelIdKey = "levelIdKey";
    std::string levelKey = "levelKey";
    LevelData _currentLevelData;
    bool _hasCurrentLevelData = false;
    bool _subscribedToSceneLoads = false;
    bool tutorialShowed = false;
    std::string _sceneOnItsOwn;
};
