#pragma once

#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"

namespace engine {

class Scene;
class Transform;

// Making and removing scene objects in the running engine.

// A new object at the root of the active scene, or last under `parent` in the parent's scene.
GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);

// A deep copy of `original` and everything below it: every object with its name, tag, layer,
// active flag and local placement, every component with its enabled flag and designer fields.
// References that point inside the copied subtree point into the copy; references to anything
// outside stay as they are. The copy's root is named "<name>(Clone)" and placed under `parent`
// (in its scene) or at the root of the active scene, with the original's local placement, or
// its world placement when worldPositionStays. Its hooks run before this returns.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
// The same into a given scene, which may be one that is still being built.
GameObject& InstantiateInto(Scene& scene, const GameObject& original, Transform* parent, bool worldPositionStays);

// Copies the object a component sits on and returns the copy's matching component.
template <typename T>
T& Instantiate(const T& original, Transform* parent = nullptr, bool worldPositionStays = false);
template <typename T>
T& Instantiate(const T& original, const glm::vec3& position, const glm::quat& rotation, Transform* parent = nullptr);

// Removes an object (with its subtree) or a component at the end of this frame, or at the end of
// the first frame at least `delaySeconds` of game time later. Until then it is still there.
void Destroy(Object* object, float delaySeconds = 0.0f);

// Moves the object's root to the persistent scene, so it outlives scene loads.
void DontDestroyOnLoad(GameObject& object);

namespace detail {

struct CopyRequest {
    const glm::vec3* position = nullptr;
    const glm::quat* rotation = nullptr;
    bool worldPositionStays = false;
    const Component* wanted = nullptr;
};

struct CopyResult {
    GameObject* root;
    Component* component;
};

CopyResult MakeCopy(Scene& scene, const GameObject& original, Transform* parent, const CopyRequest& request);
Scene& SceneFor(Transform* parent);

}  // namespace detail

template <typename T>
T& Instantiate(const T& original, Transform* parent, bool worldPositionStays) {
    detail::CopyRequest request;
    request.worldPositionStays = worldPositionStays;
    request.wanted = &original;
    return static_cast<T&>(*detail::MakeCopy(detail::SceneFor(parent), original.GetGameObject(), parent, request).component);
}

template <typename T>
T& Instantiate(const T& original, const glm::vec3& position, const glm::quat& rotation, Transform* parent) {
    detail::CopyRequest request;
    request.position = &position;
    request.rotation = &rotation;
    request.wanted = &original;
    return static_cast<T&>(*detail::MakeCopy(detail::SceneFor(parent), original.GetGameObject(), parent, request).component);
}

}  // namespace engine
