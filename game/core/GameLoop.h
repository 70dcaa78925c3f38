#pragma once

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/core/Singleton.h"

// The referee of one level: starts it before its first frame and turns the clearing of the last
// wave (WinGame) or the hero's death (LoseGame) into the level's outcome, once. A win raises
// OnWinGame before OnEndGame; a loss raises OnEndGame before OnLoseGame, so OnEndGame listeners
// always see IsActivePlay false, and on a win IsWinGame true.
//
// While the consent pop-up is up the level waits for it: OnStartGame is raised in the frame the
// player accepts, so until then the hero does not walk, no wave wakes and the control takes no
// touch (it ignores touches until the level has started). The time scale is left alone.
class GameLoop : public Singleton<GameLoop> {
    QUIVER_COMPONENT(GameLoop)

public:
    engine::Event<> OnWinGame;
    engine::Event<> OnLoseGame;
    engine::Event<> OnStartGame;
    engine::Event<> OnEndGame;

    void StartGame();
    void WinGame();
    void LoseGame();
    void EndGame();

    bool IsStartedGame() const { return startedGame; }
    // True from creation, before the level starts; false once it has ended.
    bool IsActivePlay() const { return isActivePlay; }
    bool IsWinGame() const { return isWinGame; }
    bool IsTutorial() const { return isTutorial; }
    void SetIsTutorial(bool tutorial) { isTutorial = tutorial; }

protected:
    void Awake() override;
    void Start() override;

private:
    void SetHeroTrigger(const char* trigger);
    engine::Routine StartAfterConsent();
    void ReportIfItCannotBeWon() const;

    bool startedGame = false;
    bool isActivePlay = true;
    bool isWinGame = false;
    bool isTutorial = false;
};
