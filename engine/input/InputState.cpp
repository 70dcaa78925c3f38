/*
 * Folds raw events into per-frame touches, buttons and keys. BeginFrame must run once before the
 * frame's Apply calls: it drops finished touches, ages the others and clears the pressed and
 * released flags. Apply then routes each event to the finger and mouse handlers, which find a
 * touch through FindLive. Live touches fill the first _touchCount slots without gaps, in the order
 * they began, and a slot's frameStartPosition is the point its movement is measured from.
 */
#include "engine/input/InputState.h"

#include <cassert>

namespace engine {
namespace {

bool IsOver(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

}  // namespace

void InputState::BeginFrame() {
    int kept = 0;
    for (int index = 0; index < _touchCount; ++index) {
        // A copy, since the survivors are packed towards the front of the same array. kept never
        // passes index, so no unread slot is overwritten.
        Slot slot = _touches[index];
        if (IsOver(slot.touch.phase)) {
            continue;
        }
        // A tap pressed and lifted in frame 5 is Began in frame 5, takes its end phase here in
        // frame 6 and is dropped in frame 7.
        if (slot.endPending) {
            slot.endPending = false;
            // The Began frame already reported where the finger lifted.
            slot.touch.phase = slot.pendingPhase;
            slot.touch.deltaPosition = glm::vec2(0.0f);
        } else {
            slot.touch.phase = TouchPhase::Stationary;
            slot.touch.deltaPosition = glm::vec2(0.0f);
        }
        slot.frameStartPosition = slot.touch.position;
        _touches[kept++] = slot;
    }
    _touchCount = kept;
    _mouseDown = {};
    _mouseUp = {};
    _keysDown.reset();
    _keysUp.reset();
}

// Touches vanish without an Ended or Canceled phase. The mouse position and the emulation setting
// are kept.
void InputState::Reset() {
    _touchCount = 0;
    _mouseHeld = {};
    _mouseDown = {};
    _mouseUp = {};
    _keysHeld.reset();
    _keysDown.reset();
    _keysUp.reset();
}

const Touch& InputState::GetTouch(int index) const {
    assert(index >= 0 && index < _touchCount && "Touch index out of range: check TouchCount() first");
    return _touches[index].touch;
}

void InputState::Apply(const InputEvent& event) {
    switch (event.type) {
        case InputEvent::Type::FingerDown: FingerDown(event.id, event.position); break;
        case InputEvent::Type::FingerMove: FingerMove(event.id, event.position); break;
        case InputEvent::Type::FingerUp: FingerEnd(event.id, event.position, TouchPhase::Ended); break;
        case InputEvent::Type::FingerCancel: FingerEnd(event.id, event.position, TouchPhase::Canceled); break;
        case InputEvent::Type::MouseDown: MouseButton(event, true); break;
        case InputEvent::Type::MouseUp: MouseButton(event, false); break;
        case InputEvent::Type::MouseMove:
            _mousePosition = event.position;
            // Hovering moves no touch; the left button has to be held.
            if (_mouseActsAsTouch && _mouseHeld[0]) {
                FingerMove(MOUSE_FINGER_ID, event.position);
            }
            break;
        case InputEvent::Type::KeyDown:
            // Repeated KeyDown events of a held key are ignored, so GetKeyDown is true only in the
            // frame of the real press. A press and release within one frame leave both flags set.
            if (event.key != KeyCode::None && !GetKey(event.key)) {
                _keysDown.set(static_cast<size_t>(event.key));
                _keysHeld.set(static_cast<size_t>(event.key));
            }
            break;
        case InputEvent::Type::KeyUp:
            if (event.key != KeyCode::None && GetKey(event.key)) {
                _keysUp.set(static_cast<size_t>(event.key));
                _keysHeld.reset(static_cast<size_t>(event.key));
            }
            break;
    }
}

// Finds the touch of a finger that is still down. Lifted touches stay in the array for reporting
// but are skipped, so the same finger may go down again in that frame and take a second slot.
InputState::Slot* InputState::FindLive(int fingerId) {
    for (int index = 0; index < _touchCount; ++index) {
        Slot& slot = _touches[index];
        if (slot.touch.fingerId == fingerId && !slot.endPending && !IsOver(slot.touch.phase)) {
            return &slot;
        }
    }
    return nullptr;
}

void InputState::FingerDown(int fingerId, glm::vec2 position) {
    // A finger beyond MAX_TOUCHES gets no slot, and its later moves and end then find nothing and
    // do nothing.
    if (FindLive(fingerId) != nullptr || _touchCount == MAX_TOUCHES) {
        return;
    }
    Slot& slot = _touches[_touchCount++];
    slot = Slot{};
    slot.touch.fingerId = fingerId;
    slot.touch.position = position;
    slot.touch.phase = TouchPhase::Began;
    slot.frameStartPosition = position;
}

void InputState::FingerMove(int fingerId, glm::vec2 position) {
    Slot* slot = FindLive(fingerId);
    if (slot == nullptr) {
        return;
    }
    slot->touch.position = position;
    if (slot->touch.phase == TouchPhase::Began) {
        // A touch has no movement in the frame it begins; it starts from where it is now.
        slot->frameStartPosition = position;
        return;
    }
    // Measured from the frame's start, not from the last event: from (100, 200) through (110, 200)
    // to (130, 205) gives (30, 5).
    slot->touch.deltaPosition = position - slot->frameStartPosition;
    if (slot->touch.phase == TouchPhase::Stationary && slot->touch.deltaPosition != glm::vec2(0.0f)) {
        slot->touch.phase = TouchPhase::Moved;
    }
}

void InputState::FingerEnd(int fingerId, glm::vec2 position, TouchPhase phase) {
    Slot* slot = FindLive(fingerId);
    if (slot == nullptr) {
        return;
    }
    slot->touch.position = position;
    if (slot->touch.phase == TouchPhase::Began) {
        // The phase stays Began for this frame. From here FindLive no longer returns the slot, so
        // later moves can't touch it.
        slot->endPending = true;
        slot->pendingPhase = phase;
        return;
    }
    slot->touch.deltaPosition = position - slot->frameStartPosition;
    slot->touch.phase = phase;
}

void InputState::MouseButton(const InputEvent& event, bool down) {
    _mousePosition = event.position;
    // A button already in the reported state changes nothing, so a repeated press or a release
    // without a press sets no flag. The range test comes first because the id indexes the arrays.
    if (!ValidButton(event.id) || _mouseHeld[event.id] == down) {
        return;
    }
    _mouseHeld[event.id] = down;
    (down ? _mouseDown : _mouseUp)[event.id] = true;
    if (_mouseActsAsTouch && event.id == 0) {
        if (down) {
            FingerDown(MOUSE_FINGER_ID, event.position);
        } else {
            FingerEnd(MOUSE_FINGER_ID, event.position, TouchPhase::Ended);
        }
    }
}

}  // namespace engine
