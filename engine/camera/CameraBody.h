#pragma once

#include <cstdint>

#include "engine/camera/CameraState.h"
#include "engine/core/Component.h"

namespace engine {

class VirtualCamera;

// The kinds of body stage a virtual camera can have.
enum class CameraBodyKind : uint8_t { None, ThirdPersonFollow };

// A virtual camera's body stage: the component beside the VirtualCamera that places the camera
// each frame (ThirdPersonFollow). At most one per object; the first found is used.
class CameraBody : public Component {
public:
    virtual CameraBodyKind Kind() const = 0;

    // Places `state` for this frame. `deltaTime` is game seconds; `snap` asks for no damping
    // (the camera was not updated last frame).
    virtual void Place(const VirtualCamera& camera, CameraState& state, float deltaTime, bool snap) = 0;
};

}  // namespace engine
