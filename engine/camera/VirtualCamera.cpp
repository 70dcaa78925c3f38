/*
 * Joins a virtual camera to the rig system while enabled and works out its state for each camera
 * step. UpdateState starts from the object's transform, lets an enabled body replace the
 * placement, then lets enabled noise shake the copy that is stored as the state. The frame number
 * kept between updates decides whether the body may smooth or must snap.
 */
#include "engine/camera/VirtualCamera.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/camera/CameraRigSystem.h"
#include "engine/camera/PerlinNoise.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

// Covers destruction while still registered, since the system holds a raw pointer.
VirtualCamera::~VirtualCamera() {
    if (_system != nullptr) {
        _system->Remove(*this);
    }
}

void VirtualCamera::CheckFields(VirtualCamera& camera, std::vector<FieldProblem>& problems) {
    // Written as a negated range so that NaN also fails and is replaced.
    if (!(camera._fieldOfView >= MIN_FIELD_OF_VIEW && camera._fieldOfView <= MAX_FIELD_OF_VIEW)) {
        problems.push_back({"fieldOfView", fmt::format("{} degrees is outside {} to {}; {} is used", camera._fieldOfView,
                                                       MIN_FIELD_OF_VIEW, MAX_FIELD_OF_VIEW, DEFAULT_FIELD_OF_VIEW)});
        camera._fieldOfView = DEFAULT_FIELD_OF_VIEW;
    }
}

void VirtualCamera::SetFieldOfView(float degrees) {
    _fieldOfView = std::clamp(degrees, MIN_FIELD_OF_VIEW, MAX_FIELD_OF_VIEW);
}

CameraBody* VirtualCamera::Body() const {
    return GetComponent<CameraBody>();
}

CameraBodyKind VirtualCamera::BodyKind() const {
    const CameraBody* body = Body();
    return body != nullptr ? body->Kind() : CameraBodyKind::None;
}

PerlinNoise* VirtualCamera::Noise() const {
    return GetComponent<PerlinNoise>();
}

void VirtualCamera::OnEnable() {
    _system = GetEngine().System<CameraRigSystem>();
    if (_system == nullptr) {
        Log::Warning("VirtualCamera on '{}': there is no camera rig system; it will not be shown", Name());
        return;
    }
    _activationStamp = _system->Add(*this);
    // Zero stands for not yet updated, which makes the next update snap.
    _updatedFrame = 0;
}

void VirtualCamera::OnDisable() {
    if (_system != nullptr) {
        _system->Remove(*this);
        _system = nullptr;
    }
}

void VirtualCamera::UpdateState(float deltaTime, float realDeltaTime, uint64_t frame) {
    Transform& transform = GetTransform();
    CameraState state{transform.Position(), transform.Rotation(), _fieldOfView};
    // A camera that missed a frame (just enabled, or shown again) starts where it belongs.
    const bool snap = _updatedFrame == 0 || frame != _updatedFrame + 1;
    // After frame 40, frame 41 lets the body smooth on, while frame 43 makes it snap.
    _updatedFrame = frame;
    CameraBody* body = Body();
    if (body != nullptr && body->Enabled()) {
        body->Place(*this, state, deltaTime, snap);
        // Written back before the noise, so the shake stays out of the transform and cannot build
        // up from frame to frame.
        transform.SetPositionAndRotation(state.position, state.rotation);
    }
    PerlinNoise* noise = Noise();
    if (noise != nullptr && noise->Enabled()) {
        noise->Apply(state, realDeltaTime);
    }
    _state = state;
}

}  // namespace engine
