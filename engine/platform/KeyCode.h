#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// Keyboard keys by their meaning on a US layout. Timelines name them as written here ("Space",
// "F1", "A", "Alpha1").
enum class KeyCode : uint8_t {
    None,
    Space, Return, Escape, Backspace, Tab, Backquote,
    Left, Right, Up, Down,
    LeftShift, RightShift, LeftControl, RightControl,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count,
};

std::string_view KeyName(KeyCode key);
// KeyCode::None for a name that is not a key.
KeyCode KeyFromName(std::string_view name);

}  // namespace engine
