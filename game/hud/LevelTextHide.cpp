/*
 * Makes the health panel invisible and, once the game has started, runs one routine that swaps the
 * level text for it. With the default times the text starts fading after 5 s and the panel from
 * 5.5 s to 6 s.
 */
#include "game/hud/LevelTextHide.h"

#include "engine/ui/UiTween.h"
#include "game/core/GameLoop.h"

void LevelTextHide::Start() {
    for (const engine::Ref<engine::Image>& part : _healtPanelParts) {
        if (engine::Image* image = part.Get()) {
            image->SetAlpha(0.0f);
        }
    }
    // With no loop, or a game already started, the routine begins at once instead of waiting for
    // an event.
    if (GameLoop* loop = GameLoop::Existing(); loop != nullptr && !loop->IsStartedGame()) {
        loop->OnStartGame.Subscribe<&LevelTextHide::StartHiding>(this);
        return;
    }
    StartHiding();
}

void LevelTextHide::StartHiding() {
    StartRoutine(HideText());
}

engine::Routine LevelTextHide::HideText() {
    co_await engine::WaitRealSeconds(_time);
    if (engine::Text* text = _text.Get()) {
        engine::UiTween::Fade(*text, 0.0f, _hideTime).SetRealTime();
    }
    // Lasts as long as the text's fade, so the panel appears only after the text has gone.
    co_await engine::WaitRealSeconds(_hideTime);
    for (const engine::Ref<engine::Image>& part : _healtPanelParts) {
        if (engine::Image* image = part.Get()) {
            engine::UiTween::Fade(*image, 1.0f, _hideTime).SetRealTime();
        }
    }
}
