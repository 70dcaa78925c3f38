#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Sums of many 1/60 steps drift; a step is due when the accumulator is this close to a whole step.
constexpr double STEP_EPSILON = 1e-9;

}  // namespace

void Time::SetTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.0f) {
        Log::Error("Time scale {} ignored: it must be a finite number >= 0", scale);
        return;
    }
    _pendingTimeScale = scale;
    Trace::Event("Time", "TimeScale").Field("value", scale);
}

void Time::SetTargetFrameRate(int framesPerSecond) {
    _targetFrameRate = std::clamp(framesPerSecond, 1, 1000);
}

int Time::BeginFrame(double realDelta) {
    ++_frameCount;
    _timeScale = _pendingTimeScale;
    _unscaledDeltaTime = std::clamp(std::isfinite(realDelta) ? realDelta : 0.0, 0.0, MAX_DELTA);
    _deltaTime = _unscaledDeltaTime * _timeScale;
    _realTime += _unscaledDeltaTime;
    _gameTime += _deltaTime;

    _accumulator += _deltaTime;
    int steps = 0;
    while (_accumulator + STEP_EPSILON >= FIXED_DELTA && steps < MAX_FIXED_STEPS) {
        _accumulator -= FIXED_DELTA;
        ++steps;
    }
    if (steps == MAX_FIXED_STEPS) {
        // Behind by more than the cap allows: drop the backlog rather than spiral.
        _accumulator = std::min(_accumulator, FIXED_DELTA - STEP_EPSILON);
    }
    _accumulator = std::max(_accumulator, 0.0);

    _traceClock.frame = _frameCount;
    _traceClock.time = _gameTime;
    _traceClock.realTime = _realTime;
    return steps;
}

void Time::BeginFixedStep() {
    _fixedTime += FIXED_DELTA;
    _inFixedStep = true;
}

void Time::EndFixedStep() {
    _inFixedStep = false;
}

}  // namespace engine
