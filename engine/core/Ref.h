#pragma once

#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// A weak reference to a scene object or component that reads as empty once the object is
// destroyed. Keep these, never raw pointers, across frames. T may be any class derived from
// Object; the pointer is kept next to the handle so that reading costs one table lookup.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Reset(object); }

    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }

    void Reset(T* object = nullptr) {
        _pointer = object;
        _handle = object ? static_cast<const Object*>(object)->Handle() : ObjectHandle{};
    }

    // The object, or null when it was never set or has been destroyed.
    T* Get() const { return Object::IsAlive(_handle) ? _pointer : nullptr; }

    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // True when this was set to an object, whether or not it is still alive.
    bool WasSet() const { return _handle.generation != 0; }
    ObjectHandle Handle() const { return _handle; }

    bool operator==(const Ref& other) const { return _handle == other._handle; }
    bool operator==(const T* object) const { return Get() == object; }

private:
    T* _pointer = nullptr;
    ObjectHandle _handle;
};

}  // namespace engine
