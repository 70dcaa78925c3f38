#pragma once

#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

// A timeline of tweens, intervals and callbacks, played as one tween: it has its own delay,
// loops, real-time flag, target and completion callback (the Tween calls).
// Tweens added to a sequence belong to it from then on: they are driven by its time, they start
// (read their start value) when the sequence's time reaches them, and they die with it. Add
// tweens in the frame they are created, before they have moved; each can be in one sequence.
//
// Callbacks fire when the sequence's time passes them going forward, and again on every loop.
class Sequence : public Tween {
public:
    Sequence() = default;

    // An empty sequence; an empty handle, after a warning, when there is no TweenSystem.
    static Sequence Create();

    // Adds `tween` at the end of the timeline.
    Sequence& Append(Tween tween);
    // Adds `tween` at the start of the last tween appended, joined or inserted, to run with it.
    Sequence& Join(Tween tween);
    // Adds `tween` at `time` seconds of the timeline.
    Sequence& Insert(float time, Tween tween);
    Sequence& AppendInterval(float seconds);
    // Moves everything already on the timeline `seconds` later.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);

private:
    friend class TweenSystem;

    Sequence(TweenSystem* system, uint32_t index, uint32_t generation) : Tween(system, index, generation) {}
};

}  // namespace engine
