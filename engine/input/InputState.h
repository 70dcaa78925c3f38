#pragma once

#include <array>
#include <bitset>

#include <glm/vec2.hpp>

#include "engine/platform/InputEvent.h"
#include "engine/platform/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

// The input of one frame, folded from raw events: touches with their phases, mouse buttons and
// keys with their pressed-this-frame and released-this-frame flags. BeginFrame ages the previous
// frame's state (a Began touch turns Stationary, Ended touches go away), then Apply adds the
// events that arrived. A touch that begins and ends within one frame is reported Began in that
// frame and Ended in the next, so a quick tap is never lost.
//
// With mouse emulation on (the default on desktop) the left mouse button acts as one finger with
// id MOUSE_FINGER_ID: pressing begins a touch, moving while held moves it, releasing ends it.
// Fixed storage: nothing here allocates.
class InputState {
public:
    static constexpr int MAX_TOUCHES = 10;
    static constexpr int MOUSE_BUTTONS = 3;
    static constexpr int MOUSE_FINGER_ID = -1;

    void SetMouseActsAsTouch(bool enabled) { _mouseActsAsTouch = enabled; }
    bool MouseActsAsTouch() const { return _mouseActsAsTouch; }

    void BeginFrame();
    void Apply(const InputEvent& event);
    // Forgets every touch, button and key (focus lost, scene replay restarted).
    void Reset();

    int TouchCount() const { return _touchCount; }
    // [Limit: 0 <= index < TouchCount()]
    const Touch& GetTouch(int index) const;

    glm::vec2 MousePosition() const { return _mousePosition; }
    bool GetMouseButton(int button) const { return ValidButton(button) && _mouseHeld[button]; }
    bool GetMouseButtonDown(int button) const { return ValidButton(button) && _mouseDown[button]; }
    bool GetMouseButtonUp(int button) const { return ValidButton(button) && _mouseUp[button]; }

    bool GetKey(KeyCode key) const { return _keysHeld.test(static_cast<size_t>(key)); }
    bool GetKeyDown(KeyCode key) const { return _keysDown.test(static_cast<size_t>(key)); }
    bool GetKeyUp(KeyCode key) const { return _keysUp.test(static_cast<size_t>(key)); }

private:
    struct Slot {
        Touch touch;
        glm::vec2 frameStartPosition{0.0f};
        bool endPending = false;
        TouchPhase pendingPhase = TouchPhase::Ended;
    };

    static bool ValidButton(int button) { return button >= 0 && button < MOUSE_BUTTONS; }
    Slot* FindLive(int fingerId);
    void FingerDown(int fingerId, glm::vec2 position);
    void FingerMove(int fingerId, glm::vec2 position);
    void FingerEnd(int fingerId, glm::vec2 position, TouchPhase phase);
    void MouseButton(const InputEvent& event, bool down);

    std::array<Slot, MAX_TOUCHES> _touches{};
    int _touchCount = 0;
    glm::vec2 _mousePosition{0.0f};
    std::array<bool, MOUSE_BUTTONS> _mouseHeld{};
    std::array<bool, MOUSE_BUTTONS> _mouseDown{};
    std::array<bool, MOUSE_BUTTONS> _mouseUp{};
    std::bitset<static_cast<size_t>(KeyCode::Count)> _keysHeld;
    std::bitset<static_cast<size_t>(KeyCode::Count)> _keysDown;
    std::bitset<static_cast<size_t>(KeyCode::Count)> _keysUp;
    bool _mouseActsAsTouch = true;
};

}  // namespace engine
