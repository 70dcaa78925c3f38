#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/ui/MyButton.h"

namespace Vantorel::View {

// A result screen: it fades in, pops in its title, level number and button (on real time), and
// shows "LEVEL {n}" (or the scene's LevelTitle) for the level just played. The kinds decide what
// the button does.
class Screen : public engine::Component {
    QUIVER_COMPONENT(Screen)

public:
    static void Reflect(auto& type) {
        type.Field("button", &Screen::button).Field("label", &Screen::label).Field("levelNumber", &Screen::levelNumber);
    }

    // Puts the screen under the fader.
    void ChangeScreenOrder();

protected:
    void Awake() override;
    virtual void OpenWindow() {}

    engine::Ref<MyButton> button;
    engine::Ref<engine::Transform> label;
    engine::Ref<engine::Text> levelNumber;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::Canvas> _canvas;
};

}  // namespace Vantorel::View
