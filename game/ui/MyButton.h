#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

// The base of every tappable control of the game: turns its button's click into OnClick and a
// light haptic pulse, while interactable (a non-interactable button is tinted grey).
class MyButton : public engine::Component {
    QUIVER_COMPONENT(MyButton)

public:
    engine::Event<> OnClick;

    void SetInteractable(bool value);
    bool Interactable() const { return interactable; }

protected:
    void Awake() override;
    virtual void ClickButton();

    bool interactable = true;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Button> button;
};
