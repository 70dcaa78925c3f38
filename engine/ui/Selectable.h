#pragma once

#include <cstdint>
#include <span>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/FieldType.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvent.h"

namespace engine {

enum class SelectableTransition : uint8_t { None, ColorTint };

template <>
struct EnumTraits<SelectableTransition> {
    static constexpr EnumEntry entries[] = {{"None", 0}, {"ColorTint", 1}};
};

// The tint of each state; each is multiplied by `colorMultiplier`.
struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;

    static void Reflect(auto& type) {
        type.Field("normalColor", &ColorBlock::normalColor)
            .Field("highlightedColor", &ColorBlock::highlightedColor)
            .Field("pressedColor", &ColorBlock::pressedColor)
            .Field("selectedColor", &ColorBlock::selectedColor)
            .Field("disabledColor", &ColorBlock::disabledColor)
            .Field("colorMultiplier", &ColorBlock::colorMultiplier);
    }
};

enum class SelectionState : uint8_t { Normal, Highlighted, Pressed, Selected, Disabled };

// A control the player can press and select. Pressing an interactable selectable makes it the
// event system's current selection. It is interactable when its own flag is set, every canvas
// group above it allows interaction, and it is active and enabled. With a ColorTint transition it
// tints its target graphic (its own object's graphic unless content names another) by state:
// Disabled when not interactable, Pressed while a pointer that pressed it is over it, Selected
// while it is the current selection, Highlighted while a pointer hovers over it, else Normal.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
    QUIVER_COMPONENT(Selectable)

public:
    static void Reflect(auto& type) {
        type.Field("interactable", &Selectable::_interactable)
            .Field("transition", &Selectable::_transition)
            .Field("targetGraphic", &Selectable::_targetGraphic)
            .Field("colors", &Selectable::_colors);
    }

    // Enabled selectables on active objects.
    static std::span<Selectable* const> AllSelectables();

    ~Selectable() override;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    // The own flag, the canvas groups above and the active and enabled state together.
    bool IsInteractable() const;
    SelectableTransition Transition() const { return _transition; }
    void SetTransition(SelectableTransition transition) { _transition = transition; }
    Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic) { _targetGraphic.Reset(graphic); }
    const ColorBlock& Colors() const { return _colors; }
    void SetColors(const ColorBlock& colors) { _colors = colors; }

    SelectionState CurrentState() const;
    // Lays the state's colour over the target graphic; the UI system does this before drawing.
    void ApplyTint();

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

    // Event system side: whether a pointer hovers over it.
    void SetHovered(bool hovered) { _hovered = hovered; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _interactable = true;
    SelectableTransition _transition = SelectableTransition::ColorTint;
    Ref<Graphic> _targetGraphic;
    ColorBlock _colors;

    bool _pressed = false;
    bool _hovered = false;
    bool _registered = false;
};

}  // namespace engine
