/*
 * Implements the tween handle, a system pointer with an index and a generation, whose state lives
 * in a TweenSystem record. Calls on a handle go through Live, which yields the system while the
 * record is still the one the handle was made for; otherwise setters do nothing and queries return
 * false or zero. Make and the static calls look up the current system instead.
 */
#include "engine/tween/Tween.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

Tween Tween::Make(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
                  const glm::vec4& end, float duration) {
    TweenSystem* system = Engine::CurrentSystem<TweenSystem>();
    if (system == nullptr) {
        Log::Warning("Tweens: there is no tween system; the tween does not run");
        return {};
    }
    return system->CreateTweener(std::move(getter), std::move(setter), end, duration);
}

TweenSystem* Tween::Live() const {
    // The order matters: the stored pointer is compared with the current system before it is
    // dereferenced, so a handle left from an earlier system is rejected without touching it.
    // Resolve then checks the generation along with the index.
    return _system != nullptr && _system == Engine::CurrentSystem<TweenSystem>() && _system->Resolve(_index, _generation) != nullptr
               ? _system
               : nullptr;
}

int Tween::KillAll(const Object& target, bool complete) {
    TweenSystem* system = Engine::CurrentSystem<TweenSystem>();
    return system != nullptr ? system->KillTarget(target.Handle(), complete) : 0;
}

bool Tween::IsTweening(const Object& target) {
    const TweenSystem* system = Engine::CurrentSystem<TweenSystem>();
    return system != nullptr && system->HasTarget(target.Handle());
}

bool Tween::IsActive() const {
    return Live() != nullptr;
}

bool Tween::IsPlaying() const {
    TweenSystem* system = Live();
    // Tells just that the tween is live and not paused, so it is also true during the delay.
    return system != nullptr && !system->_records[_index].paused;
}

float Tween::Elapsed() const {
    TweenSystem* system = Live();
    return system != nullptr ? static_cast<float>(system->_records[_index].elapsed) : 0.0f;
}

float Tween::Duration(bool includeLoops) const {
    TweenSystem* system = Live();
    if (system == nullptr) {
        return 0.0f;
    }
    const auto& record = system->_records[_index];
    return includeLoops ? static_cast<float>(system->FullDuration(record)) : record.duration;
}

Tween& Tween::FromVector(const glm::vec4& value) {
    if (TweenSystem* system = Live()) {
        auto& record = system->_records[_index];
        // Once started, the tween already has its start value, and a sequence has no value of its
        // own; both are refused with a warning and left unchanged.
        if (record.kind != TweenSystem::Kind::Tweener || record.started) {
            Log::Warning("Tweens: a start value is for a tween that has not started");
            return *this;
        }
        record.start = value;
        record.hasFrom = true;
        if (record.set) {
            record.set(value);
        }
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenSystem* system = Live()) {
        system->_records[_index].ease = ease;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenSystem* system = Live()) {
        // Negative values and NaN fail the comparison and become 0.
        system->_records[_index].delay = seconds > 0.0f ? seconds : 0.0f;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenSystem* system = Live()) {
        auto& record = system->_records[_index];
        // 0 and -3 both become 1, while -1 passes as the endless count.
        if (loops == 0 || loops < -1) {
            Log::Warning("Tweens: {} loops is not a count; 1 is used (-1 loops for ever)", loops);
            loops = 1;
        }
        // A parent of 0 or more marks a tween inside a sequence, where an endless child would
        // leave the timeline without an end. It falls back to one loop, and the given loop type is
        // still stored.
        if (loops < 0 && record.parent >= 0) {
            Log::Warning("Tweens: a tween inside a sequence cannot loop for ever");
            loops = 1;
        }
        record.loops = loops;
        record.loopType = type;
    }
    return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
    if (TweenSystem* system = Live()) {
        system->_records[_index].realTime = realTime;
    }
    return *this;
}

Tween& Tween::SetTarget(const Object& target) {
    if (TweenSystem* system = Live()) {
        // Keeps the object's handle rather than its address; KillAll and IsTweening look tweens up
        // by the same handle.
        system->_records[_index].target = target.Handle();
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenSystem* system = Live()) {
        // Replaces any callback set before, so one is held at a time.
        system->_records[_index].onComplete = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenSystem* system = Live()) {
        system->_records[_index].onUpdate = std::move(callback);
    }
    return *this;
}

void Tween::Pause() {
    if (TweenSystem* system = Live()) {
        system->_records[_index].paused = true;
    }
}

void Tween::Play() {
    if (TweenSystem* system = Live()) {
        system->_records[_index].paused = false;
    }
}

void Tween::Kill(bool complete) {
    if (TweenSystem* system = Live()) {
        system->Kill(_index, complete);
    }
}

}  // namespace engine
