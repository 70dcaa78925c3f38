#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Color.h"

namespace engine {

// Lines that engine parts (physics, navigation) and game code ask to see this frame. The renderer
// draws them after the scene and clears the list; headless runs clear it at the end of the frame.
// Drawing does nothing unless Enabled, so the calls may stay in shipped code.
class DebugDraw {
public:
    struct Line {
        glm::vec3 from;
        glm::vec3 to;
        Color color;
    };

    static bool Enabled() { return State().enabled; }
    static void SetEnabled(bool enabled) { State().enabled = enabled; }

    static void AddLine(const glm::vec3& from, const glm::vec3& to, const Color& color) {
        if (State().enabled) {
            State().lines.push_back({from, to, color});
        }
    }
    static const std::vector<Line>& Lines() { return State().lines; }
    static void Clear() { State().lines.clear(); }

private:
    struct Data {
        std::vector<Line> lines;
        bool enabled = false;
    };
    static Data& State() {
        static Data data;
        return data;
    }
};

}  // namespace engine
