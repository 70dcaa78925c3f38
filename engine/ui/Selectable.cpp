/*
 * Keeps the press and hover flags of controls and turns them into a tint. The pointer handlers
 * only record flags; CurrentState works the state out on request from these, the interactable
 * check and the event system's selection, so a change shows at the next ApplyTint. Enabled
 * selectables share one list, which they join in OnEnable and leave in OnDisable.
 */
#include "engine/ui/Selectable.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

std::vector<Selectable*>& Registry() {
    static std::vector<Selectable*> selectables;
    return selectables;
}

Color Multiply(Color color, float factor) {
    return Color{color.r * factor, color.g * factor, color.b * factor, color.a * factor};
}

}  // namespace

// The span views the live list, so it must not be kept across enabling, disabling or destroying a
// selectable.
std::span<Selectable* const> Selectable::AllSelectables() {
    return Registry();
}

Selectable::~Selectable() {
    std::erase(Registry(), this);
}

void Selectable::Awake() {
    if (!_targetGraphic.WasSet()) {
        _targetGraphic.Reset(GetComponent<Graphic>());
    }
}

void Selectable::OnEnable() {
    if (!_registered) {
        Registry().push_back(this);
        _registered = true;
    }
}

void Selectable::OnDisable() {
    std::erase(Registry(), this);
    _registered = false;
    // Cleared so that a control disabled in mid-press does not come back pressed or hovered.
    _pressed = false;
    _hovered = false;
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && CanvasGroup::StateAt(GetGameObject()).interactable;
}

// The first match wins: a selected control shows Pressed while held, and falls back to Selected
// when the pointer slides off it.
SelectionState Selectable::CurrentState() const {
    if (!IsInteractable()) {
        return SelectionState::Disabled;
    }
    if (_pressed && _hovered) {
        return SelectionState::Pressed;
    }
    UiSystem* ui = GetEngine().System<UiSystem>();
    if (ui != nullptr && ui->Events().CurrentSelectedGameObject() == &GetGameObject()) {
        return SelectionState::Selected;
    }
    return _hovered ? SelectionState::Highlighted : SelectionState::Normal;
}

void Selectable::ApplyTint() {
    Graphic* target = _targetGraphic.Get();
    if (target == nullptr) {
        return;
    }
    if (_transition == SelectableTransition::None) {
        // White replaces a tint left over from an earlier ColorTint transition.
        target->SetTint(Color::White());
        return;
    }
    Color color = _colors.normalColor;
    switch (CurrentState()) {
        case SelectionState::Normal:
            break;
        case SelectionState::Highlighted:
            color = _colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            color = _colors.pressedColor;
            break;
        case SelectionState::Selected:
            color = _colors.selectedColor;
            break;
        case SelectionState::Disabled:
            color = _colors.disabledColor;
            break;
    }
    target->SetTint(Multiply(color, _colors.colorMultiplier));
}

void Selectable::OnPointerDown(const PointerEventData& data) {
    (void)data;
    if (IsInteractable()) {
        _pressed = true;
    }
}

void Selectable::OnPointerUp(const PointerEventData& data) {
    (void)data;
    // Cleared even when not interactable, or a control switched off during a press would stay
    // pressed.
    _pressed = false;
}

}  // namespace engine
