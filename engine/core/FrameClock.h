#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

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

// Plays back recorded frame lengths: each run of `count` frames of `seconds`, in order, then
// `after` seconds a frame. A replay of a recorded run goes through the same frames with it.
class SteppedFrameClock final : public FrameClock {
public:
    struct Run {
        double seconds = 0.0;
        int64_t count = 0;
    };

    explicit SteppedFrameClock(std::vector<Run> runs, double after = 1.0 / 60.0)
        : _runs(std::move(runs)), _after(after) {}
    double NextDelta() override {
        while (_run < _runs.size() && _used >= _runs[_run].count) {
            ++_run;
            _used = 0;
        }
        if (_run == _runs.size()) {
            return _after;
        }
        ++_used;
        return _runs[_run].seconds;
    }

private:
    std::vector<Run> _runs;
    double _after;
    size_t _run = 0;
    int64_t _used = 0;
};

}  // namespace engine
