/*
 * Keeps non-owning lists of cameras and brains and drives them once per camera step. Cameras work
 * out their states first; then one live camera is chosen and handed to the brains. Both lists
 * change through Add and Remove, and the stamps that Add hands out settle priority ties.
 */
#include "engine/camera/CameraRigSystem.h"

#include <algorithm>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

constexpr size_t CAMERA_RESERVE = 16;

}  // namespace

CameraRigSystem::CameraRigSystem(Engine& engine) : _engine(engine) {
    _cameras.reserve(CAMERA_RESERVE);
    _brains.reserve(CAMERA_RESERVE);
    _engine.AddSystem(*this);
}

CameraRigSystem::~CameraRigSystem() {
    // Cameras and brains that outlive the system must not call back into it.
    for (VirtualCamera* camera : _cameras) {
        camera->_system = nullptr;
    }
    for (CameraBrain* brain : _brains) {
        brain->_system = nullptr;
    }
    _engine.RemoveSystem(*this);
}

uint64_t CameraRigSystem::Add(VirtualCamera& camera) {
    if (std::find(_cameras.begin(), _cameras.end(), &camera) == _cameras.end()) {
        _cameras.push_back(&camera);
    }
    // The counter moves on even when the camera is already listed, so adding it again makes it the
    // newest among equals.
    return _nextStamp++;
}

void CameraRigSystem::Remove(VirtualCamera& camera) {
    std::erase(_cameras, &camera);
}

void CameraRigSystem::Add(CameraBrain& brain) {
    if (std::find(_brains.begin(), _brains.end(), &brain) == _brains.end()) {
        _brains.push_back(&brain);
    }
}

void CameraRigSystem::Remove(CameraBrain& brain) {
    std::erase(_brains, &brain);
}

VirtualCamera* CameraRigSystem::LiveCamera() const {
    VirtualCamera* live = nullptr;
    for (VirtualCamera* camera : _cameras) {
        // Each Add gives a new stamp, so list order does not decide: with priorities 10, 20, 20
        // and stamps 3, 1, 5 the camera stamped 5 wins.
        if (live == nullptr || camera->Priority() > live->Priority() ||
            (camera->Priority() == live->Priority() && camera->ActivationStamp() > live->ActivationStamp())) {
            live = camera;
        }
    }
    return live;
}

void CameraRigSystem::CameraStep() {
    const Time& time = _engine.GetTime();
    const auto frame = static_cast<uint64_t>(time.FrameCount());
    // Indices, not iterators: a body may disable a camera.
    for (size_t i = 0; i < _cameras.size(); ++i) {
        _cameras[i]->UpdateState(time.DeltaTime(), time.UnscaledDeltaTime(), frame);
    }
    VirtualCamera* live = LiveCamera();
    for (size_t i = 0; i < _brains.size(); ++i) {
        _brains[i]->Apply(live, time.UnscaledDeltaTime());
    }
}

}  // namespace engine
