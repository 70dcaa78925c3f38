/*
 * Forwards the static queries of game code to the InputState of the current engine's InputSystem.
 * CurrentState looks the system up again on each call, so nothing is kept here that could point to
 * an engine that is gone.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {

const InputState& CurrentState() {
    // Static because a reference to it is returned. It holds no touches, so no index is valid for
    // GetTouch.
    static const InputState empty;
    const InputSystem* system = Engine::CurrentSystem<InputSystem>();
    return system != nullptr ? system->State() : empty;
}

}  // namespace

int Input::TouchCount() {
    return CurrentState().TouchCount();
}

Touch Input::GetTouch(int index) {
    return CurrentState().GetTouch(index);
}

glm::vec3 Input::MousePosition() {
    const glm::vec2 position = CurrentState().MousePosition();
    return {position.x, position.y, 0.0f};
}

bool Input::GetMouseButton(int button) {
    return CurrentState().GetMouseButton(button);
}

bool Input::GetMouseButtonDown(int button) {
    return CurrentState().GetMouseButtonDown(button);
}

bool Input::GetMouseButtonUp(int button) {
    return CurrentState().GetMouseButtonUp(button);
}

bool Input::GetKey(KeyCode key) {
    return CurrentState().GetKey(key);
}

bool Input::GetKeyDown(KeyCode key) {
    return CurrentState().GetKeyDown(key);
}

bool Input::GetKeyUp(KeyCode key) {
    return CurrentState().GetKeyUp(key);
}

}  // namespace engine
