#pragma once

#include <vector>

#include "engine/platform/InputEvent.h"

namespace engine {

// Something that produces raw input events each frame: the window, or a test.
class InputEventSource {
public:
    virtual ~InputEventSource() = default;
    // Appends the events that arrived since the last call.
    virtual void PollEvents(std::vector<InputEvent>& events) = 0;
};

}  // namespace engine
