#pragma once

#include <type_traits>

#include "engine/core/GameObject.h"

namespace engine {

// The component of exactly class T on an object, or null. For final classes this finds what
// GetComponent<T> finds, comparing type records instead of running dynamic_cast, which matters
// in the per-frame walks of the user interface.
template <typename T>
T* FindExactComponent(const GameObject& object) {
    static_assert(std::is_final_v<T>, "Only a final class has no subclasses to miss");
    const ComponentType* wanted = &ComponentTypeOf<T>();
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.GetComponentAt(i);
        if (&component.Type() == wanted) {
            return static_cast<T*>(&component);
        }
    }
    return nullptr;
}

}  // namespace engine
