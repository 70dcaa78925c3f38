#pragma once

#include <cstdint>

namespace engine {

class EngineSystem;

// The turns of a frame (docs/frame-order.md) that a FrameProfiler is told about.
enum class FramePhase : uint8_t {
    SceneLoad,
    Starts,  // Start hooks of components not yet started, before each hook phase.
    FixedHooks,
    FixedRoutines,
    SystemFixedStep,
    ContactHooks,  // Collision and trigger hooks, which the physics step calls as it ends.
    SystemUiEvents,
    UpdateHooks,
    FrameRoutines,
    SystemNavigationStep,
    SystemAnimationStep,
    SystemTweenStep,
    SystemCameraStep,
    LateHooks,
    SystemRender,
    EndOfFrameRoutines,
    Destroys,
};

// Told when each turn of a frame begins and ends, with the engine system whose turn it is (null
// for the engine's own turns), for benchmarks that split a frame's time by engine part. Turns do
// not nest. Engine::SetProfiler installs one; without one the frame pays a null check a turn.
class FrameProfiler {
public:
    virtual ~FrameProfiler() = default;
    virtual void Enter(FramePhase phase, const EngineSystem* system) = 0;
    virtual void Leave() = 0;
};

}  // namespace engine
