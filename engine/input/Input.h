#pragma once

#include <glm/vec3.hpp>

#include "engine/platform/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

// What game code reads of the player's input this frame, sampled at the start of the frame.
// Positions are screen pixels with (0, 0) at the bottom left and y up. On desktop the left
// mouse button also acts as one finger, so touch code works with a mouse. With no input system
// (a bare engine in a test) everything reads as untouched.
class Input {
public:
    static int TouchCount();
    // [Limit: 0 <= index < TouchCount()]
    static Touch GetTouch(int index);

    // z is always 0.
    static glm::vec3 MousePosition();
    // Buttons: 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static bool GetKey(KeyCode key);
    // Pressed this frame.
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
};

}  // namespace engine
