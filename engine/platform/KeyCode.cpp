/*
 * Converts between key codes and their names through one table indexed by the enum's value.
 */
#include "engine/platform/KeyCode.h"

#include <array>

namespace engine {
namespace {

// The order must match KeyCode exactly. A surplus name fails to compile, but a missing one leaves
// an empty string at the end.
constexpr std::array<std::string_view, static_cast<size_t>(KeyCode::Count)> KEY_NAMES = {
    "None",
    "Space", "Return", "Escape", "Backspace", "Tab", "Backquote",
    "Left", "Right", "Up", "Down",
    "LeftShift", "RightShift", "LeftControl", "RightControl",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T",
    "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};

}  // namespace

std::string_view KeyName(KeyCode key) {
    const auto index = static_cast<size_t>(key);
    // Values outside the table, KeyCode::Count included, read as "None".
    return index < KEY_NAMES.size() ? KEY_NAMES[index] : "None";
}

KeyCode KeyFromName(std::string_view name) {
    // Starts past "None", which gives KeyCode::None anyway; the match is case-sensitive.
    for (size_t index = 1; index < KEY_NAMES.size(); ++index) {
        if (KEY_NAMES[index] == name) {
            return static_cast<KeyCode>(index);
        }
    }
    return KeyCode::None;
}

}  // namespace engine
