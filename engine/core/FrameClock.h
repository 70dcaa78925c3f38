#pragma once

#include <chrono>

namespace engine {

// Where frame deltas come from: real time in a window, a fixed 1/60 s headless, so that a
// headless run with the same seed and input gives the same trace every time.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    // Seconds since the previous call (the first call gives one frame at the target rate).
    virtual double NextDelta() = 0;
};

class FixedFrameClock final : public FrameClock {
public:
    explicit FixedFrameClock(double delta = 1.0 / 60.0) : _delta(delta) {}
    double NextDelta() override { return _delta; }

private:
    double _delta;
};

class RealFrameClock final : public FrameClock {
public:
    double NextDelta() override {
        const auto now = std::chrono::steady_clock::now();
        if (!_started) {
            _started = true;
            _last = now;
            return 1.0 / 60.0;
        }
        const double delta = std::chrono::duration<double>(now - _last).count();
        _last = now;
        return delta;
    }

private:
    std::chrono::steady_clock::time_point _last;
    bool _started = false;
};

}  // namespace engine
