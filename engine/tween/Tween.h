#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

#include <glm/vec4.hpp>

#include "engine/tween/Easing.h"
#include "engine/tween/TweenValue.h"

namespace engine {

class Object;
class TweenSystem;

// How a tween with more than one loop plays its later loops: from the start again, or back and
// forth (every second loop runs backwards, with the ease reversed in time).
enum class LoopType : uint8_t { Restart, Yoyo };

// A handle to a tween (or a Sequence) run by the TweenSystem. The system owns the tween; the
// handle reads as inactive once the tween has completed or been killed, and every call on an
// inactive (or empty) handle does nothing, so handles may be kept in fields and used freely.
//
// A tween runs from the value its getter reads when it starts (after its delay) to `end`, over
// `duration` seconds of game time, or of real time after SetRealTime (real-time tweens run on at
// time scale 0). The default ease is OutQuad. Configure a tween in the frame it is created:
// it first moves in that frame's tween step.
//
// A tween with a target (SetTarget; the Transform shortcuts set it) dies with it: once the
// target is destroyed the tween is killed without its completion callback. Give every tween that
// reaches into a scene object a target, so that no setter outlives what it writes.
class Tween {
public:
    Tween() = default;

    // A tween of any TweenValue kind (float, glm::vec2/3/4, Color) between the values a getter
    // reads and a setter writes: To<float>([&] { return x; }, [&](float v) { x = v; }, 1, 0.5f).
    // Returns an empty handle, after a warning, when there is no TweenSystem.
    template <typename T, typename Getter, typename Setter>
    static Tween To(Getter getter, Setter setter, const std::type_identity_t<T>& end, float duration);

    // Kills every tween and sequence whose target is `target`; returns how many.
    static int KillAll(const Object& target, bool complete = false);
    static bool IsTweening(const Object& target);

    bool IsActive() const;
    bool IsPlaying() const;
    // Seconds played of the tween's own timeline, its delay included.
    float Elapsed() const;
    // Seconds of one loop (without the delay), or of all loops with their delay; infinite loops
    // give infinity.
    float Duration(bool includeLoops = true) const;

    // Starts from `value` instead of what the getter reads, and writes it at once, so that a
    // popping button is small before its first frame: Scale(button, 1, 0.3f).From(glm::vec3(0)).
    // T is the tween's value kind.
    template <typename T>
    Tween& From(const T& value) {
        return FromVector(TweenValue<T>::ToVector(value));
    }

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // `loops` plays in all; -1 loops for ever (a tween inside a sequence plays at most once
    // round for ever, so there it is refused).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetRealTime(bool realTime = true);
    Tween& SetTarget(const Object& target);
    // Called once when the tween completes (not when it is killed, unless killed with complete).
    Tween& OnComplete(std::function<void()> callback);
    // Called after every change of the tween's value.
    Tween& OnUpdate(std::function<void()> callback);

    void Pause();
    void Play();
    // Stops the tween where it is; with `complete`, first jumps to its end and calls OnComplete.
    // A tween inside a sequence belongs to it and cannot be killed alone.
    void Kill(bool complete = false);
    // Jumps to the end and completes (infinite loops: the end of the first loop).
    void Complete() { Kill(true); }

    bool operator==(const Tween& other) const = default;

protected:
    friend class TweenSystem;

    Tween(TweenSystem* system, uint32_t index, uint32_t generation)
        : _system(system), _index(index), _generation(generation) {}

    static Tween Make(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
                      const glm::vec4& end, float duration);

    Tween& FromVector(const glm::vec4& value);

    // The system, when this handle names a live tween.
    TweenSystem* Live() const;

    TweenSystem* _system = nullptr;
    uint32_t _index = 0;
    uint32_t _generation = 0;
};

template <typename T, typename Getter, typename Setter>
Tween Tween::To(Getter getter, Setter setter, const std::type_identity_t<T>& end, float duration) {
    return Make([getter = std::move(getter)]() { return TweenValue<T>::ToVector(getter()); },
                [setter = std::move(setter)](const glm::vec4& value) { setter(TweenValue<T>::FromVector(value)); },
                TweenValue<T>::ToVector(end), duration);
}

}  // namespace engine
