/*
 * Keeps a money label and a coin icon in step with the balance. Awake writes the stored balance
 * without a bounce; while the view is enabled, each OnValueChanged hands the new value to
 * RefreshMoneyView, which bounces the icon and rewrites the label.
 */
#include "game/hud/MoneyView.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTween.h"
#include "game/core/MoneyHandler.h"

namespace {

void WriteValue(engine::Text* text, int value) {
    if (text == nullptr) {
        return;
    }
    // Room for the 11 characters of the longest 32-bit value, sign included. to_chars writes no
    // terminator, so the length comes from its end pointer.
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof(digits), value);
    text->SetText(std::string_view(digits, static_cast<size_t>(result.ptr - digits)));
}

}  // namespace

engine::Sequence MoneyView::Bounce(engine::Transform& icon, engine::Sequence& running) {
    // Killed before the scale is reset, so that a bounce cut short cannot go on scaling the icon.
    running.Kill();
    icon.SetLocalScale(glm::vec3(1.0f));
    running = engine::Sequence::Create();
    running.Append(engine::TransformTween::Scale(icon, BOUNCE_SCALE, 0.1f).SetEase(engine::Ease::OutQuint))
        .Append(engine::TransformTween::Scale(icon, 1.0f, 0.3f));
    running.SetTarget(icon.GetGameObject());
    return running;
}

void MoneyView::Awake() {
    _currentMoneyView = MoneyHandler::MoneyData().Value();
    WriteValue(viewMoneyText.Get(), _currentMoneyView);
}

void MoneyView::OnEnable() {
    MoneyHandler::OnValueChanged.Subscribe<&MoneyView::RefreshMoneyView>(this);
}

void MoneyView::OnDisable() {
    MoneyHandler::OnValueChanged.Unsubscribe<&MoneyView::RefreshMoneyView>(this);
}

void MoneyView::RefreshMoneyView(int value) {
    _currentMoneyView = value;
    if (engine::Transform* icon = coinIcon.Get()) {
        Bounce(*icon, _addCoinSequence);
    }
    WriteValue(viewMoneyText.Get(), value);
}
