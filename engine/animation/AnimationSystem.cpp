#include "engine/animation/AnimationSystem.h"

#include <cassert>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

constexpr size_t ANIMATOR_RESERVE = 256;

}  // namespace

AnimationSystem::AnimationSystem(Engine& engine) : _engine(engine) {
    _animators.reserve(ANIMATOR_RESERVE);
    _engine.AddSystem(*this);
}

AnimationSystem::~AnimationSystem() {
    for (Animator* animator : _animators) {
        if (animator != nullptr) {
            animator->_system = nullptr;
            animator->_systemSlot = UINT32_MAX;
        }
    }
    _engine.RemoveSystem(*this);
}

uint32_t AnimationSystem::Add(Animator& animator) {
    _animators.push_back(&animator);
    return static_cast<uint32_t>(_animators.size() - 1);
}

void AnimationSystem::Remove(uint32_t slot) {
    assert(slot < _animators.size() && _animators[slot] != nullptr && "The animator is not in this system");
    // Slots stay put during the step, so an animator that an event handler disables never
    // shifts the one being updated; the gaps close afterwards.
    _animators[slot] = nullptr;
    ++_vacant;
    if (!_stepping) {
        Compact();
    }
}

void AnimationSystem::AnimationStep() {
    const float deltaTime = _engine.GetTime().DeltaTime();
    _stepping = true;
    const size_t count = _animators.size();
    for (size_t i = 0; i < count; ++i) {
        if (Animator* animator = _animators[i]) {
            animator->Advance(deltaTime);
        }
    }
    // The posed skeletons' world placements, once every animator and its events are done: what
    // reads them next (skinning, the bodies of a living ragdoll) finds them ready, and they are
    // composed bone after bone while the bones are at hand.
    for (size_t i = 0; i < count; ++i) {
        if (Animator* animator = _animators[i]) {
            animator->ComposePose();
        }
    }
    _stepping = false;
    Compact();
}

void AnimationSystem::Compact() {
    if (_vacant == 0) {
        return;
    }
    size_t kept = 0;
    for (Animator* animator : _animators) {
        if (animator != nullptr) {
            animator->_systemSlot = static_cast<uint32_t>(kept);
            _animators[kept++] = animator;
        }
    }
    _animators.resize(kept);
    _vacant = 0;
}

}  // namespace engine
