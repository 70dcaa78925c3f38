/*
 * Builds a sequence's timeline by editing its record inside the TweenSystem. Each call resolves
 * the handle through Live first and does nothing when it is inactive, yet still returns *this so
 * that chains keep working. The record's duration serves as the append position and its insertTime
 * as the join position, so the order of the calls shapes the timeline.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

Sequence Sequence::Create() {
    TweenSystem* system = Engine::CurrentSystem<TweenSystem>();
    if (system == nullptr) {
        Log::Warning("Tweens: there is no tween system; the sequence does not run");
        return {};
    }
    return system->CreateSequence();
}

Sequence& Sequence::Append(Tween tween) {
    if (TweenSystem* system = Live()) {
        // The current duration is the start time: on a timeline of 2 seconds the tween goes in at
        // 2.
        system->Adopt(_index, tween, system->_records[_index].duration);
    }
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (TweenSystem* system = Live()) {
        system->Adopt(_index, tween, system->_records[_index].insertTime);
    }
    return *this;
}

Sequence& Sequence::Insert(float time, Tween tween) {
    if (TweenSystem* system = Live()) {
        system->Adopt(_index, tween, time);
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenSystem* system = Live()) {
        if (seconds > 0.0f) {
            // Just lengthens the timeline; insertTime stays, so a following Join still lines up
            // with the earlier tween.
            system->_records[_index].duration += seconds;
        }
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (TweenSystem* system = Live()) {
        if (seconds > 0.0f) {
            auto& record = system->_records[_index];
            for (uint32_t child : record.children) {
                system->_records[child].insertTime += seconds;
            }
            // The join position moves with the children, or a later Join would start too early.
            // Prepending 1 second to a 2 second timeline takes a child at 0.5 to 1.5 and the
            // duration to 3.
            record.insertTime += seconds;
            record.duration += seconds;
        }
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (TweenSystem* system = Live()) {
        system->AddCallback(_index, system->_records[_index].duration, std::move(callback));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    if (TweenSystem* system = Live()) {
        system->AddCallback(_index, time, std::move(callback));
    }
    return *this;
}

}  // namespace engine
