#pragma once

#include <chrono>

namespace engine {

// Holds the frame loop to a target rate when the display does not (vsync off or refused): it
// sleeps out what is left of each frame's budget. With vsync on, the swap already waits and the
// pacer only keeps its books.
class FramePacer {
public:
    // [Limit: framesPerSecond >= 1]
    explicit FramePacer(int framesPerSecond = 60, bool displayPaces = false);

    void SetTargetFrameRate(int framesPerSecond);
    void SetDisplayPaces(bool displayPaces) { _displayPaces = displayPaces; }

    // Call once per frame, after the swap.
    void EndFrame();

private:
    using Clock = std::chrono::steady_clock;
    Clock::duration _budget;
    Clock::time_point _nextFrame;
    bool _displayPaces;
    bool _started = false;
};

}  // namespace engine
