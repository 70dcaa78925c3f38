#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

// Helpers for the content rules each game folder adds to `quiver validate`.

// "Root/Child/Grandchild", the path errors name an object by.
inline std::string PathInScene(const engine::GameObject& object) {
    std::string path = object.Name();
    for (const engine::Transform* parent = object.GetTransform().Parent(); parent != nullptr; parent = parent->Parent()) {
        path = parent->GetGameObject().Name() + "/" + path;
    }
    return path;
}

// Calls `check(component, path)` for every T in the scene, inactive ones too, in hierarchy order.
template <typename T, typename Check>
void ForEachInScene(const engine::Scene& scene, Check&& check) {
    for (size_t i = 0; i < scene.RootCount(); ++i) {
        std::vector<T*> found;
        scene.GetRoot(i).GetComponentsInChildren(found, true);
        for (T* component : found) {
            check(*component, PathInScene(component->GetGameObject()));
        }
    }
}
