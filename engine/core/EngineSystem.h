#pragma once

#include <cstddef>

namespace engine {

class Scene;

// An engine part that takes its turn in the frame loop (physics, navigation, animation, input,
// rendering). Each overrides the phases it works in; see docs/frame-order.md for the order.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    // Time has advanced; input is sampled here.
    virtual void BeginFrame() {}
    // One physics step, after its FixedUpdate hooks and step routines: simulate, write back
    // dynamic bodies, deliver contacts.
    virtual void FixedStep(float deltaTime) { (void)deltaTime; }
    virtual void UiEvents() {}
    virtual void NavigationStep() {}
    virtual void AnimationStep() {}
    virtual void TweenStep() {}
    virtual void CameraStep() {}
    virtual void Render() {}
    // A scene is about to be torn down; drop anything that refers into it.
    virtual void OnSceneUnloading(Scene& scene) { (void)scene; }
};

namespace detail {

// One small index per system type, handed out the first time the type is added or looked up;
// the engine keeps its systems in a table by these indices.
size_t NextSystemSlot();

template <typename T>
size_t SystemSlot() {
    static const size_t slot = NextSystemSlot();
    return slot;
}

}  // namespace detail

}  // namespace engine
