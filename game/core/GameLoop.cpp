#include "game/core/GameLoop.h"

#include "engine/core/Trace.h"
#include "game/services/MyAnalyticsManager.h"
#include "game/services/MyVibration.h"

void GameLoop::Awake() {
    GetEngine().GetTime().SetTargetFrameRate(60);
}

void GameLoop::Start() {
    StartGame();
}

void GameLoop::StartGame() {
    if (startedGame) {
        return;
    }
    startedGame = true;
    engine::Trace::Event("GameLoop", "StartGame");
    OnStartGame.Raise();
    MyAnalyticsManager::LevelStart(GetEngine().Scenes().ActiveSceneName(), "default", "easy");
}

void GameLoop::EndGame() {
    if (!isActivePlay) {
        return;
    }
    isActivePlay = false;
    engine::Trace::Event("GameLoop", "EndGame").Field("win", isWinGame);
    OnEndGame.Raise();
}

void GameLoop::WinGame() {
    if (!isActivePlay) {
        return;
    }
    SetHeroTrigger("Win");
    isWinGame = true;
    engine::Trace::Event("GameLoop", "WinGame");
    OnWinGame.Raise();
    MyVibration::Haptic(MyHapticTypes::Selection);
    EndGame();
}

void GameLoop::LoseGame() {
    if (!isActivePlay) {
        return;
    }
    EndGame();
    SetHeroTrigger("Lose");
    engine::Trace::Event("GameLoop", "LoseGame");
    OnLoseGame.Raise();
    MyVibration::Haptic(MyHapticTypes::Failure);
}

void GameLoop::SetHeroTrigger(const char* trigger) {
    // The hero's animation state machine comes with the hero; until then there is nothing to set.
    (void)trigger;
}
