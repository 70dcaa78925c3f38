#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace rotor {

// Moves the rotor's first child, its pivot, to the centre of what the rotor draws, and returns
// that centre (the rotor's own position when it draws nothing or has no child).
inline glm::vec3 PlacePivot(engine::GameObject& rotor, engine::Transform*& pivot) {
    glm::vec3 centre = rotor.GetTransform().Position();
    if (const engine::Renderer* renderer = rotor.GetComponent<engine::Renderer>()) {
        centre = renderer->WorldBounds().center;
    }
    pivot = rotor.GetTransform().ChildCount() > 0 ? &rotor.GetTransform().GetChild(0) : nullptr;
    if (pivot != nullptr) {
        pivot->SetPosition(centre);
    }
    return centre;
}

// Turns `rotor` about the world point `pivot` and the world axis `axis` by `degrees`.
inline void TurnAbout(engine::Transform& rotor, const glm::vec3& pivot, const glm::vec3& axis, float degrees) {
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    rotor.SetPositionAndRotation(pivot + turn * (rotor.Position() - pivot), turn * rotor.Rotation());
}

}  // namespace rotor
