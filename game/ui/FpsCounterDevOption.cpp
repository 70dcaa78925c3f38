/*
 * Counts frames against unscaled time and writes the average to a text, with the on/off state kept
 * in the engine's store. Awake restores that state through Show; Toggle goes through Show too and
 * then saves it.
 */
#include "game/ui/FpsCounterDevOption.h"

#include <charconv>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/DeveloperOverlay.h"

void FpsCounterDevOption::Awake() {
    engine::DeveloperOverlay::OfferAction(ACTION);
    Show(GetEngine().Store().GetInt(KEY, 0) == 1);
}

void FpsCounterDevOption::Toggle() {
    Show(!_shown);
    GetEngine().Store().SetInt(KEY, _shown ? 1 : 0);
}

void FpsCounterDevOption::Show(bool shown) {
    _shown = shown;
    // Restarts the count, so time from before the switch does not enter the first reading.
    _elapsed = 0.0f;
    _frames = 0;
    if (engine::Text* text = _counterText.Get()) {
        text->GetGameObject().SetActive(shown);
    }
}

void FpsCounterDevOption::Update() {
    if (engine::DeveloperOverlay::Shown() && engine::DeveloperOverlay::TakeAction(ACTION)) {
        Toggle();
    }
    if (!_shown) {
        return;
    }
    _elapsed += GetEngine().GetTime().UnscaledDeltaTime();
    ++_frames;
    if (_elapsed < PERIOD) {
        return;
    }
    char line[24];
    // 31 frames in 0.52 seconds give 59.6, shown as 60. The elapsed time is at least PERIOD here,
    // so it is never zero.
    const int perSecond = static_cast<int>(std::lround(static_cast<float>(_frames) / _elapsed));
    // An int needs at most 11 characters, so 24 leave room for the unit.
    auto result = std::to_chars(line, line + 16, perSecond);
    constexpr std::string_view unit = " FPS";
    for (const char c : unit) {
        *result.ptr++ = c;
    }
    if (engine::Text* text = _counterText.Get()) {
        text->SetText(std::string_view(line, static_cast<size_t>(result.ptr - line)));
    }
    _elapsed = 0.0f;
    _frames = 0;
}
