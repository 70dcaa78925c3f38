/*
 * Paces frames by sleeping until a steady-clock deadline that EndFrame moves on each time.
 */
#include "engine/platform/FramePacer.h"

#include <algorithm>
#include <thread>

namespace engine {

FramePacer::FramePacer(int framesPerSecond, bool displayPaces) : _displayPaces(displayPaces) {
    SetTargetFrameRate(framesPerSecond);
}

void FramePacer::SetTargetFrameRate(int framesPerSecond) {
    // Rates below 1 count as 1, which avoids dividing by zero.
    _budget = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / std::max(framesPerSecond, 1)));
}

void FramePacer::EndFrame() {
    const auto now = Clock::now();
    if (_displayPaces || !_started) {
        _started = true;
        _nextFrame = now + _budget;
        return;
    }
    if (now < _nextFrame) {
        std::this_thread::sleep_until(_nextFrame);
        // Adding to the deadline, not to the wake-up time, keeps oversleeping from accumulating.
        _nextFrame += _budget;
    } else {
        // Running late: start a fresh budget instead of racing to catch up.
        _nextFrame = now + _budget;
    }
}

}  // namespace engine
