#pragma once

#include "engine/camera/CameraState.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Easing.h"

namespace engine {

class CameraRigSystem;
class VirtualCamera;

// Sits on the main camera's object and, every frame in the camera step (after tweens, before the
// late hooks), places that object where the live virtual camera is: its world position and
// rotation, and its field of view as FieldOfView() for the renderer's camera to read. The live
// camera is the enabled virtual camera with the highest priority (ties: the one enabled last).
//
// When the live camera changes, the brain blends from where it was to the new camera over
// `defaultBlend` real seconds with an in-out ease (0 cuts at once).
class CameraBrain final : public Component {
    QUIVER_COMPONENT(CameraBrain)

public:
    static void Reflect(auto& type) { type.Field("defaultBlend", &CameraBrain::_defaultBlend); }

    ~CameraBrain() override;

    VirtualCamera* ActiveVirtualCamera() const { return _live.Get(); }
    bool IsBlending() const { return _blendElapsed < _blendDuration; }
    // Degrees, vertical, as last applied.
    float FieldOfView() const { return _state.fieldOfView; }
    const CameraState& State() const { return _state; }
    // Real seconds. [Limit: >= 0]
    float DefaultBlend() const { return _defaultBlend; }
    void SetDefaultBlend(float seconds) { _defaultBlend = seconds > 0.0f ? seconds : 0.0f; }

    // Engine side: shows `live` (may be null: the camera stays where it is).
    void Apply(VirtualCamera* live, float realDeltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CameraRigSystem;

    float _defaultBlend = 0.0f;

    Ref<VirtualCamera> _live;
    CameraState _state;
    CameraState _blendFrom;
    double _blendElapsed = 0.0;
    double _blendDuration = 0.0;
    bool _applied = false;
    CameraRigSystem* _system = nullptr;
};

}  // namespace engine
