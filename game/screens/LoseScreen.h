#pragma once

#include "game/screens/Screen.h"

namespace Vantorel::View {

// The lose screen: its button fades to the same level again.
class LoseScreen : public Screen {
    QUIVER_COMPONENT(LoseScreen)

public:
    static void Reflect(auto& type) { Screen::Reflect(type); }

protected:
    void OpenWindow() override;

private:
    void TryAgain();
};

}  // namespace Vantorel::View
