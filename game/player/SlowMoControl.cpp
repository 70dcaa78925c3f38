/*
 * Turns counted hits into one use of a button that slows game time. Enough hits set active and
 * show the button; a click spends active, lowers the time scale and starts Stop, which restores
 * it. The start of a walk or the end of the game cuts this short through ForceStop.
 */
#include "game/player/SlowMoControl.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/core/GameLoop.h"
#include "game/player/Player.h"
#include "game/services/MyVibration.h"

void SlowMoControl::Awake() {
    if (engine::Button* button = _slowButton.Get()) {
        _buttonObject = &button->GetGameObject();
        button->GetGameObject().SetActive(false);
        button->OnClick.Subscribe<&SlowMoControl::ClickButton>(this);
    }
    if (Player* hero = Player::Existing()) {
        hero->OnStartMoving.Subscribe<&SlowMoControl::ForceStop>(this);
        hero->OnEndMoving.Subscribe<&SlowMoControl::ShowButton>(this);
    }
    if (GameLoop* loop = GameLoop::Instance()) {
        loop->OnEndGame.Subscribe<&SlowMoControl::ForceStop>(this);
    }
}

void SlowMoControl::Start() {
    if (Player* hero = Player::Existing()) {
        hero->HitCountChanged.Subscribe<&SlowMoControl::CheckHitCount>(this);
    }
}

void SlowMoControl::CheckHitCount(int count) {
    if (count < _hitToShowButton) {
        return;
    }
    active = true;
    ShowButton();
    if (Player* hero = Player::Existing()) {
        hero->SetHitCount(0);
    }
}

void SlowMoControl::ShowButton() {
    if (active) {
        if (engine::GameObject* button = _buttonObject.Get()) {
            button->SetActive(true);
        }
    }
}

void SlowMoControl::HideButton() {
    if (engine::GameObject* button = _buttonObject.Get()) {
        button->SetActive(false);
    }
}

void SlowMoControl::ClickButton() {
    Activate();
    MyVibration::Haptic(MyHapticTypes::LightImpact);
}

void SlowMoControl::Activate() {
    active = false;
    HideButton();
    GetEngine().GetTime().SetTimeScale(_timeSpeed);
    // An older Stop left running would restore the scale too early and cut the new slow motion
    // short.
    if (_end.IsSet()) {
        StopRoutine(_end);
    }
    _end = StartRoutine(Stop());
}

engine::Routine SlowMoControl::Stop() {
    // Counted in real time: at a scale of 0.5, 3 scaled seconds would last 6.
    co_await engine::WaitRealSeconds(_slowTime);
    _end = {};
    GetEngine().GetTime().SetTimeScale(1.0f);
}

void SlowMoControl::ForceStop() {
    if (_end.IsSet()) {
        StopRoutine(_end);
        _end = {};
    }
    GetEngine().GetTime().SetTimeScale(1.0f);
    // Leaves active as it is, so an unspent button returns through ShowButton when the walk ends.
    HideButton();
}
