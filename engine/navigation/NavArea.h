#pragma once

namespace engine {

// Navigation area ids, 0..31, carried by mesh polygons and off-mesh links. The game gives its own
// meaning to the others (2 is a jump link, 3 and 4 are wall runs).
struct NavArea {
    static constexpr int WALKABLE = 0;
    // Geometry of this area is left out of the walkable surface.
    static constexpr int NOT_WALKABLE = 1;
    static constexpr int JUMP = 2;
    static constexpr int COUNT = 32;

    static bool IsValid(int area) { return area >= 0 && area < COUNT; }
};

}  // namespace engine
