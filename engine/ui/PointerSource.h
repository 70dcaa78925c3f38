#pragma once

#include <vector>

#include "engine/ui/PointerEvent.h"

namespace engine {

// Where the event system reads pointer happenings from, once a frame in the UI step. The input
// module (or a test) provides one.
class PointerSource {
public:
    virtual ~PointerSource() = default;
    // The next happening since the last call, oldest first; false when there is none.
    virtual bool Poll(PointerEvent& event) = 0;
};

// A plain queue: push happenings as they arrive, the event system drains them. Its storage is
// kept, so steady use allocates nothing.
class PointerEventQueue final : public PointerSource {
public:
    PointerEventQueue() { _events.reserve(32); }

    void Push(const PointerEvent& event) { _events.push_back(event); }
    void Push(PointerEvent::Type type, glm::vec2 position, int pointerId = 0) {
        _events.push_back(PointerEvent{type, pointerId, position});
    }

    bool Poll(PointerEvent& event) override {
        if (_next >= _events.size()) {
            _events.clear();
            _next = 0;
            return false;
        }
        event = _events[_next++];
        return true;
    }

private:
    std::vector<PointerEvent> _events;
    size_t _next = 0;
};

}  // namespace engine
