#pragma once

#include <glm/vec2.hpp>

namespace engine {

// The size of what the game draws into, in pixels (the GL drawable, not window points, so
// high-DPI screens report their real pixels). Screen coordinates everywhere in the engine are
// these pixels with (0, 0) at the bottom left and y up. Headless runs keep the default portrait
// phone size, so cameras and input timelines see the same screen with or without a window.
class Screen {
public:
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;

    static int Width() { return State().width; }
    static int Height() { return State().height; }
    static glm::vec2 Size() { return {static_cast<float>(State().width), static_cast<float>(State().height)}; }
    // Drawable pixels per window point (2 on a typical high-DPI laptop).
    static float PixelsPerPoint() { return State().pixelsPerPoint; }

    // Platform side: the window reports its drawable size here. [Limit: width, height >= 1]
    static void SetSize(int width, int height, float pixelsPerPoint = 1.0f);

private:
    struct Data {
        int width = DEFAULT_WIDTH;
        int height = DEFAULT_HEIGHT;
        float pixelsPerPoint = 1.0f;
    };
    static Data& State() {
        static Data data;
        return data;
    }
};

}  // namespace engine
