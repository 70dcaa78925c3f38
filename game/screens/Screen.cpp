#include "game/screens/Screen.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Trace.h"
#include "engine/tween/TransformTween.h"
#include "engine/ui/UiTween.h"
#include "game/core/GameLoop.h"
#include "game/core/LoadSystem.h"
#include "game/screens/ScreenFader.h"
#include "game/services/MyAdsManager.h"
#include "game/services/MyAnalyticsManager.h"
#include "game/services/MyVibration.h"

namespace Vantorel::View {
namespace {

void PopIn(engine::Transform* transform, float delay) {
    if (transform != nullptr) {
        transform->SetLocalScale(glm::vec3(0.0f));
        engine::TransformTween::Scale(*transform, 1.0f, 0.8f).SetEase(engine::Ease::OutBack).SetDelay(delay).SetRealTime();
    }
}

}  // namespace

void Screen::Awake() {
    _canvasGroup = GetComponent<engine::CanvasGroup>();
    _canvas = GetComponent<engine::Canvas>();
    if (engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->SetAlpha(0.0f);
        engine::UiTween::Fade(*group, 1.0f, 0.5f).SetRealTime();
    }
    if (engine::Text* number = levelNumber.Get()) {
        const LoadSystem* loadSystem = LoadSystem::Existing();
        number->SetText(fmt::format("LEVEL {}", loadSystem != nullptr ? loadSystem->Level() : 1));
    }
    PopIn(levelNumber ? &levelNumber->GetGameObject().GetTransform() : nullptr, 0.0f);
    PopIn(label.Get(), 0.0f);
    PopIn(button ? &button->GetGameObject().GetTransform() : nullptr, 0.3f);
    OpenWindow();
}

void Screen::ChangeScreenOrder() {
    if (engine::Canvas* canvas = _canvas.Get()) {
        canvas->SetSortingOrder(-1);
    }
}

void WinScreen::OpenWindow() {
    Screen::OpenWindow();
    if (MyButton* tap = button.Get()) {
        tap->OnClick.Subscribe<&WinScreen::InterstitialContinue>(this);
    }
}

void WinScreen::InterstitialContinue() {
    const engine::ObjectHandle self = Handle();
    MyAdsManager::InterstitialShow(
        [self] {
            if (auto* screen = static_cast<WinScreen*>(engine::Object::Resolve(self))) {
                screen->Continue();
            }
        },
        "default");
    if (MyButton* tap = button.Get()) {
        tap->OnClick.Unsubscribe<&WinScreen::InterstitialContinue>(this);
    }
}

void WinScreen::Continue() {
    ChangeScreenOrder();
    if (ScreenFader* fader = ScreenFader::Existing()) {
        fader->FadeIn([] {
            if (LoadSystem* loadSystem = LoadSystem::Existing()) {
                loadSystem->CalculateNextLevel();
            }
        });
    } else if (LoadSystem* loadSystem = LoadSystem::Existing()) {
        loadSystem->CalculateNextLevel();
    }
    MyAnalyticsManager::LevelWin(0);
}

void LoseScreen::OpenWindow() {
    Screen::OpenWindow();
    if (MyButton* tap = button.Get()) {
        tap->OnClick.Subscribe<&LoseScreen::TryAgain>(this);
    }
}

void LoseScreen::TryAgain() {
    ChangeScreenOrder();
    auto reload = [] {
        if (LoadSystem* loadSystem = LoadSystem::Existing()) {
            loadSystem->ForceReloadScene();
        }
    };
    if (ScreenFader* fader = ScreenFader::Existing()) {
        fader->FadeIn(reload);
    } else {
        reload();
    }
    if (MyButton* tap = button.Get()) {
        tap->OnClick.Unsubscribe<&LoseScreen::TryAgain>(this);
    }
}

}  // namespace Vantorel::View

void ScreenPresenter::Awake() {
    _canvas = GetComponent<engine::Canvas>();
    if (GameLoop* loop = GameLoop::Instance()) {
        loop->OnWinGame.Subscribe<&ScreenPresenter::ShowWin>(this);
        loop->OnLoseGame.Subscribe<&ScreenPresenter::ShowLose>(this);
    }
}

void ScreenPresenter::ShowWin() {
    StartRoutine(ShowScreenWithDelay(winScreen, SHOW_DELAY));
}

void ScreenPresenter::ShowLose() {
    StartRoutine(ShowScreenWithDelay(loseScreen, SHOW_DELAY));
}

engine::Routine ScreenPresenter::ShowScreenWithDelay(engine::Ref<Vantorel::View::Screen> screen, float delay) {
    co_await engine::WaitGameSeconds(delay);
    MyVibration::Haptic(MyHapticTypes::Selection);
    for (const engine::Ref<engine::GameObject>& hidden : objectToHide) {
        if (engine::GameObject* object = hidden.Get()) {
            object->SetActive(false);
        }
    }
    if (const Vantorel::View::Screen* original = screen.Get()) {
        engine::Instantiate(*original);
        engine::Trace::Event("ScreenPresenter", "ShowScreen").Field("screen", original->GetGameObject().Name());
    }
}
