#pragma once

#include <cstdint>

#include "engine/core/Trace.h"

namespace engine {

// Frame times of the running game. Game time is scaled by the time scale; real time is not.
// The time scale is read once, at the start of each frame: writing it mid-frame changes the
// delta of the next frame, never of this one. Physics runs in fixed steps of FIXED_DELTA of game
// time, as many per frame as the game time that has built up allows (at most MAX_FIXED_STEPS).
class Time {
public:
    static constexpr double FIXED_DELTA = 1.0 / 60.0;
    static constexpr int MAX_FIXED_STEPS = 8;
    // A frame longer than this (a breakpoint, a stall) counts as this long, so the game does
    // not jump.
    static constexpr double MAX_DELTA = 1.0 / 3.0;

    // Game seconds of this frame; inside a fixed step, FIXED_DELTA.
    float DeltaTime() const { return static_cast<float>(_inFixedStep ? FIXED_DELTA : _deltaTime); }
    // Real seconds of this frame, not scaled.
    float UnscaledDeltaTime() const { return static_cast<float>(_unscaledDeltaTime); }
    // The same, exactly as the frame clock gave it (after the MAX_DELTA cap): what a recording
    // keeps so that a replay runs the same frames.
    double UnscaledDeltaSeconds() const { return _unscaledDeltaTime; }
    float FixedDeltaTime() const { return static_cast<float>(FIXED_DELTA); }

    // Game seconds since start; inside a fixed step, the time of that step.
    double GameTime() const { return _inFixedStep ? _fixedTime : _gameTime; }
    // Real seconds since start: frame deltas summed, so headless runs are deterministic.
    double RealTime() const { return _realTime; }
    double FixedTime() const { return _fixedTime; }

    // The last value written; it applies from the start of the next frame. [Limit: >= 0]
    float TimeScale() const { return _pendingTimeScale; }
    void SetTimeScale(float scale);
    // The scale this frame runs at.
    float FrameTimeScale() const { return _timeScale; }

    // Frames started so far; the first frame is frame 1.
    int64_t FrameCount() const { return _frameCount; }
    bool InFixedStep() const { return _inFixedStep; }

    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int framesPerSecond);

    // The frame, game time and real time that trace lines carry.
    const TraceClock& Clock() const { return _traceClock; }

    // Engine side: starts a frame that lasted `realDelta` seconds and returns how many fixed steps
    // it runs.
    int BeginFrame(double realDelta);
    void BeginFixedStep();
    void EndFixedStep();

private:
    double _deltaTime = 0.0;
    double _unscaledDeltaTime = 0.0;
    double _gameTime = 0.0;
    double _realTime = 0.0;
    double _fixedTime = 0.0;
    double _accumulator = 0.0;
    float _timeScale = 1.0f;
    float _pendingTimeScale = 1.0f;
    int64_t _frameCount = 0;
    int _targetFrameRate = 60;
    bool _inFixedStep = false;
    TraceClock _traceClock;
};

}  // namespace engine
