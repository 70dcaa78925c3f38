/*
 * Keeps one holder per button: Press records it, Release reads and clears it, and Move picks its
 * receiver from the presses still held.
 */
#include "engine/input/PressRouter.h"

#include <algorithm>

namespace engine {

PressRouter::Receiver PressRouter::Press(int button, bool onLayer) {
    if (!Valid(button)) {
        return Receiver::Game;  // as its release will be
    }
    // A second press without a release between replaces the holder, so the release follows the
    // latest press.
    _held[static_cast<size_t>(button)] = onLayer ? Holder::Layer : Holder::Game;
    return onLayer ? Receiver::Layer : Receiver::Game;
}

PressRouter::Receiver PressRouter::Release(int button) {
    if (!Valid(button)) {
        return Receiver::Game;
    }
    const Holder holder = _held[static_cast<size_t>(button)];
    // Cleared so that a repeated release goes to the game.
    _held[static_cast<size_t>(button)] = Holder::None;
    return holder == Holder::Layer ? Receiver::Layer : Receiver::Game;
}

PressRouter::Receiver PressRouter::Move(bool onLayer) const {
    if (std::find(_held.begin(), _held.end(), Holder::Game) != _held.end()) {
        return Receiver::Game;
    }
    if (std::find(_held.begin(), _held.end(), Holder::Layer) != _held.end()) {
        return Receiver::Layer;
    }
    return onLayer ? Receiver::Layer : Receiver::Game;
}

}  // namespace engine
