#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <vector>

namespace engine {

// The enabled components of one kind, for the renderer to walk each frame without searching the
// scene. Components add themselves in OnEnable and leave in OnDisable; `Ordered` lists keep the
// order they were enabled in (cameras, lights: "the first one" must be stable), the others
// remove in constant time.
template <typename T, bool Ordered = false>
class ActiveList {
public:
    void Add(T* item) {
        assert(std::find(_items.begin(), _items.end(), item) == _items.end() && "Added twice");
        _items.push_back(item);
    }
    void Remove(T* item) {
        const auto found = std::find(_items.begin(), _items.end(), item);
        if (found == _items.end()) {
            return;
        }
        if constexpr (Ordered) {
            _items.erase(found);
        } else {
            *found = _items.back();
            _items.pop_back();
        }
    }
    const std::vector<T*>& Items() const { return _items; }

private:
    std::vector<T*> _items;
};

}  // namespace engine
