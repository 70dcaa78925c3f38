#pragma once

#include <array>
#include <cstdint>

namespace engine {

// Shares the mouse between the game and a layer drawn over it that takes some of its events (the
// developer overlay), so that a press and its release always go to the same receiver. A press
// goes to the layer when it lands on it; its release, and the moves while it is held, follow the
// press whatever the layer covers or wants by then (a layer that closes meanwhile still takes the
// release of its own press). Buttons are the platform's numbers, 0 to BUTTONS - 1; any other
// goes to the game. Fixed storage.
class PressRouter {
public:
    enum class Receiver : uint8_t { Game, Layer };
    static constexpr int BUTTONS = 8;

    // A press of `button`; `onLayer`: it lands on the layer.
    Receiver Press(int button, bool onLayer);
    // The release of `button`: where its press went; the game for a press it never saw.
    Receiver Release(int button);
    // A move: to whichever holds a press (the game first), else to the layer when `onLayer`.
    Receiver Move(bool onLayer) const;

private:
    enum class Holder : uint8_t { None, Game, Layer };
    static bool Valid(int button) { return button >= 0 && button < BUTTONS; }

    std::array<Holder, BUTTONS> _held{};
};

}  // namespace engine
