#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class CameraBrain;
class Engine;
class VirtualCamera;

// Runs the camera rig in the frame's camera step, after the tweens and before the late hooks:
// every enabled virtual camera works out its state (bodies on game time, noise on real time),
// then every brain shows its live camera. Cameras and brains join when enabled and leave when
// disabled. One per engine; it joins its engine's frame loop for its lifetime.
class CameraRigSystem final : public EngineSystem {
public:
    explicit CameraRigSystem(Engine& engine);
    ~CameraRigSystem() override;

    CameraRigSystem(const CameraRigSystem&) = delete;
    CameraRigSystem& operator=(const CameraRigSystem&) = delete;

    void CameraStep() override;

    // The camera a brain shows now: highest priority, then the one enabled last; null if none.
    VirtualCamera* LiveCamera() const;

    // Camera and brain side. Add returns the camera's activation stamp.
    uint64_t Add(VirtualCamera& camera);
    void Remove(VirtualCamera& camera);
    void Add(CameraBrain& brain);
    void Remove(CameraBrain& brain);

private:
    Engine& _engine;
    std::vector<VirtualCamera*> _cameras;
    std::vector<CameraBrain*> _brains;
    uint64_t _nextStamp = 1;
};

}  // namespace engine
