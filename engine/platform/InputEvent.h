#pragma once

#include <glm/vec2.hpp>

#include "engine/platform/KeyCode.h"

namespace engine {

// One raw happening from the platform or a timeline, before it is folded into the frame's input
// state. Positions are screen pixels, y up.
struct InputEvent {
    enum class Type : uint8_t {
        FingerDown,
        FingerMove,
        FingerUp,
        FingerCancel,
        MouseDown,
        MouseUp,
        MouseMove,
        KeyDown,
        KeyUp,
    };

    Type type = Type::MouseMove;
    // Finger id for finger events, button (0 left, 1 right, 2 middle) for mouse buttons.
    int id = 0;
    glm::vec2 position{0.0f};
    KeyCode key = KeyCode::None;
};

}  // namespace engine
