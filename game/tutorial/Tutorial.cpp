#include "game/tutorial/Tutorial.h"

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameLoop.h"
#include "game/core/LoadSystem.h"

void Tutorial::Awake() {
    engine::KeyValueStore& store = GetEngine().Store();
    if (const std::optional<int64_t> stored = store.FindInt(COMPLETE_KEY); stored.has_value()) {
        // A stored 0 (an older build's, or a reset) shows the tutorial again.
        _complete = *stored == 1;
        if (_complete) {
            return;
        }
    } else if (_complete) {
        return;
    }
    Show();
    // Made even when Show stops early (the panel was shown before in this run): a win after a
    // retry still completes the tutorial.
    if (GameLoop* loop = GameLoop::Instance()) {
        loop->OnWinGame.Subscribe<&Tutorial::Success>(this);
    }
}

void Tutorial::Show() {
    // Without a level loader (a scene made in code) every start counts as the run's first.
    LoadSystem* loader = LoadSystem::Existing();
    if (loader != nullptr && loader->TutorialShowed()) {
        return;
    }
    if (loader != nullptr) {
        loader->SetTutorialShowed(true);
    }
    if (GameLoop* loop = GameLoop::Instance()) {
        loop->SetIsTutorial(true);
    }
    SetHiddenActive(false);
    if (engine::GameObject* panel = _tutorial.Get()) {
        panel->SetActive(true);
    }
    if (MyButton* accept = button.Get()) {
        accept->OnClick.Subscribe<&Tutorial::Accept>(this);
    }
    engine::Trace::Event("Tutorial", "Show");
}

void Tutorial::Hide() {
    if (GameLoop* loop = GameLoop::Existing()) {
        loop->SetIsTutorial(false);
    }
    SetHiddenActive(true);
    if (engine::GameObject* panel = _tutorial.Get()) {
        panel->SetActive(false);
    }
    engine::Trace::Event("Tutorial", "Accept");
}

void Tutorial::Success() {
    engine::KeyValueStore& store = GetEngine().Store();
    store.SetInt(COMPLETE_KEY, 1);
    store.Flush();
    engine::Trace::Event("Tutorial", "Success");
}

void Tutorial::SetHiddenActive(bool active) const {
    for (const engine::Ref<engine::GameObject>& each : _objToHide) {
        if (engine::GameObject* object = each.Get()) {
            object->SetActive(active);
        }
    }
}
