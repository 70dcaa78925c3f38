#pragma once

#include "game/ui/MyButton.h"

// Reloads the current level at once.
class RestartButton : public MyButton {
    QUIVER_COMPONENT(RestartButton)

protected:
    void ClickButton() override;
};
