#pragma once

#include "game/screens/Screen.h"

namespace Vantorel::View {

// The win screen: its button asks for an interstitial, then fades to the next level.
class WinScreen : public Screen {
    QUIVER_COMPONENT(WinScreen)

public:
    static void Reflect(auto& type) { Screen::Reflect(type); }

protected:
    void OpenWindow() override;

private:
    void InterstitialContinue();
    void Continue();
};

}  // namespace Vantorel::View
