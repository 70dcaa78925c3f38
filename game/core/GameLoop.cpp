/*
 * Takes a level from its start to a single outcome. Start begins play at once, or through a
 * routine that waits for the consent question to close. WinGame and LoseGame both pass through
 * EndGame, which clears isActivePlay, so the first to finish settles the result and later calls
 * return early.
 */
#include "game/core/GameLoop.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "game/player/Player.h"
#include "game/services/MyAnalyticsManager.h"
#include "game/services/MyPoliciesManager.h"
#include "game/services/MyVibration.h"
#include "game/waves/WaveController.h"

void GameLoop::Awake() {
    GetEngine().GetTime().SetTargetFrameRate(60);
}

void GameLoop::Start() {
    if (MyPoliciesManager::IsAsking()) {
        StartRoutine(StartAfterConsent());
        return;
    }
    StartGame();
}

engine::Routine GameLoop::StartAfterConsent() {
    co_await engine::WaitWhile([] { return MyPoliciesManager::IsAsking(); });
    StartGame();
}

void GameLoop::StartGame() {
    if (startedGame) {
        return;
    }
    // Set before the event is raised, so a listener that calls StartGame again cannot start the
    // level twice.
    startedGame = true;
    engine::Trace::Event("GameLoop", "OnStartGame");
    OnStartGame.Raise();
    MyAnalyticsManager::LevelStart(GetEngine().Scenes().ActiveSceneName(), "default", "easy");
    ReportIfItCannotBeWon();
}

// Only the wave controller wins a level: without one, or with no wave under it, play goes on but
// waits for ever, so it is said once at the start.
void GameLoop::ReportIfItCannotBeWon() const {
    const WaveController* controller = WaveController::Existing();
    if (controller == nullptr || controller->Waves().empty()) {
        engine::Log::Error("GameLoop on \"{}\": the level cannot progress: it has no WaveController with waves", Name());
    }
}

void GameLoop::EndGame() {
    if (!isActivePlay) {
        return;
    }
    isActivePlay = false;
    engine::Trace::Event("GameLoop", "OnEndGame").Field("win", isWinGame);
    OnEndGame.Raise();
}

void GameLoop::WinGame() {
    if (!isActivePlay) {
        return;
    }
    SetHeroTrigger("Win");
    // Set before both events, so listeners of OnWinGame and OnEndGame alike read a win.
    isWinGame = true;
    engine::Trace::Event("GameLoop", "OnWinGame");
    OnWinGame.Raise();
    MyVibration::Haptic(MyHapticTypes::Selection);
    EndGame();
}

void GameLoop::LoseGame() {
    if (!isActivePlay) {
        return;
    }
    // Ending first clears isActivePlay, so a WinGame call from a listener of either event is
    // ignored and the loss stands.
    EndGame();
    SetHeroTrigger("Lose");
    engine::Trace::Event("GameLoop", "OnLoseGame");
    OnLoseGame.Raise();
    MyVibration::Haptic(MyHapticTypes::Failure);
}

void GameLoop::SetHeroTrigger(const char* trigger) {
    if (Player* hero = Player::Existing()) {
        hero->SetAnimatorTrigger(trigger);
    }
}
