/*
 * Moves its own transform to follow the live virtual camera, blending when the live camera
 * changes. While enabled it is registered with the CameraRigSystem, and Apply turns the live
 * camera's state into the output pose. That pose is kept in _state between calls, because the next
 * blend starts from it.
 */
#include "engine/camera/CameraBrain.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/camera/CameraRigSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

// OnDisable nulls _system, so this removes the brain only if it is still registered.
CameraBrain::~CameraBrain() {
    if (_system != nullptr) {
        _system->Remove(*this);
    }
}

void CameraBrain::OnEnable() {
    _system = GetEngine().System<CameraRigSystem>();
    if (_system == nullptr) {
        Log::Warning("CameraBrain on '{}': there is no camera rig system; the camera will not move", Name());
        return;
    }
    _system->Add(*this);
}

void CameraBrain::OnDisable() {
    if (_system != nullptr) {
        _system->Remove(*this);
        _system = nullptr;
    }
}

void CameraBrain::Apply(VirtualCamera* live, float realDeltaTime) {
    if (live == nullptr) {
        return;
    }
    if (live != _live.Get()) {
        // The first camera ever applied is a cut, as there is no earlier pose to blend from.
        const bool blend = _applied && _defaultBlend > 0.0f;
        // Starting from the last output, not the old camera's state, keeps a switch in mid-blend
        // from jumping.
        _blendFrom = _state;
        _blendElapsed = 0.0;
        _blendDuration = blend ? _defaultBlend : 0.0;
        _live.Reset(live);
    } else {
        _blendElapsed += realDeltaTime;
    }
    const CameraState& target = live->State();
    if (IsBlending()) {
        // With a 2 second blend, 1 second elapsed gives 0.5, which InOutSine leaves at 0.5. The
        // target is read afresh each call, so a moving camera is followed during the blend.
        const float progress = Easing::Evaluate(Ease::InOutSine, static_cast<float>(_blendElapsed / _blendDuration));
        _state.position = glm::mix(_blendFrom.position, target.position, progress);
        _state.rotation = glm::slerp(_blendFrom.rotation, target.rotation, progress);
        _state.fieldOfView = glm::mix(_blendFrom.fieldOfView, target.fieldOfView, progress);
    } else {
        _state = target;
    }
    GetTransform().SetPositionAndRotation(_state.position, _state.rotation);
    _applied = true;
}

}  // namespace engine
