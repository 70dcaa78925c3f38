#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class Animator;
class Engine;

// Updates every enabled Animator in the frame's animation step, in game time. Animators join
// when enabled and leave when disabled; an animator enabled during the step waits for the next
// frame. One per engine, the one it is made with; it joins that engine's frame loop for
// its lifetime.
class AnimationSystem final : public EngineSystem {
public:
    explicit AnimationSystem(Engine& engine);
    ~AnimationSystem() override;

    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    void AnimationStep() override;

    size_t AnimatorCount() const { return _animators.size() - _vacant; }

    // Animator side.
    uint32_t Add(Animator& animator);
    void Remove(uint32_t slot);

private:
    void Compact();

    Engine& _engine;
    std::vector<Animator*> _animators;
    size_t _vacant = 0;
    bool _stepping = false;
};

}  // namespace engine
