#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

namespace engine {

class GameObject;

// One pointer happening as the event system takes it: a finger or the mouse going down, moving
// or coming up, in screen pixels (origin bottom-left, y up). Cancel ends a press with no click.
struct PointerEvent {
    enum class Type : uint8_t { Down, Move, Up, Cancel };

    // The mouse, as opposed to finger ids (0 and up).
    static constexpr int MOUSE = -1;

    Type type = Type::Move;
    int pointerId = MOUSE;
    glm::vec2 position{0.0f};
};

// What a handler is told about the pointer.
struct PointerEventData {
    int pointerId = PointerEvent::MOUSE;
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    // The top-most object with a graphic under the pointer, or null.
    GameObject* hit = nullptr;
    // The object that took the press (its pointer-down or click handler), or null.
    GameObject* pressed = nullptr;
};

// Components that want pointer notifications implement these. The event system calls the
// handlers of the first object, from the one hit up through its parents, that has any enabled
// handler of the kind; every enabled handler of that kind on that object is called.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// A click: the pointer came up over the same object that took the press.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

}  // namespace engine
