#pragma once

#include <cstdint>
#include <vector>

#include "engine/camera/CameraBody.h"
#include "engine/camera/CameraState.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class CameraRigSystem;
class PerlinNoise;

// A camera placement that the CameraBrain on the main camera can show. Each frame (in the camera
// step, before the late hooks) it works out its state: its own transform, or where its body stage
// puts it (a ThirdPersonFollow beside it on the object), written back to its transform; then its
// noise stage (a PerlinNoise beside it) is added on top, for the brain only.
//
// Of the enabled virtual cameras on active objects the brain shows the one with the highest
// `priority`; among equals, the one enabled most recently.
class VirtualCamera final : public Component {
    QUIVER_COMPONENT(VirtualCamera)

public:
    static void Reflect(auto& type) {
        type.Field("priority", &VirtualCamera::_priority)
            .Field("follow", &VirtualCamera::_follow)
            .Field("fieldOfView", &VirtualCamera::_fieldOfView);
    }

    static constexpr float MIN_FIELD_OF_VIEW = 1.0f;
    static constexpr float MAX_FIELD_OF_VIEW = 179.0f;
    static constexpr float DEFAULT_FIELD_OF_VIEW = 60.0f;

    // A field of view from content outside its limits is reported and replaced by the default.
    static void CheckFields(VirtualCamera& camera, std::vector<FieldProblem>& problems);

    ~VirtualCamera() override;

    int Priority() const { return _priority; }
    void SetPriority(int priority) { _priority = priority; }
    // What the body follows; may be empty.
    Transform* Follow() const { return _follow.Get(); }
    void SetFollow(Transform* target) { _follow.Reset(target); }
    // Degrees, vertical. [Limit: 1 to 179]
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees);

    // The body stage, or null.
    CameraBody* Body() const;
    CameraBodyKind BodyKind() const;
    // The body stage when it is of kind T, or null: GetBody<ThirdPersonFollow>().
    template <typename T>
    T* GetBody() const {
        return dynamic_cast<T*>(Body());
    }
    // The noise stage, or null.
    PerlinNoise* Noise() const;

    // This frame's state with noise, as the brain shows it.
    const CameraState& State() const { return _state; }
    // Enabled-order stamp, for priority ties.
    uint64_t ActivationStamp() const { return _activationStamp; }

    // Engine side: works out this frame's state.
    void UpdateState(float deltaTime, float realDeltaTime, uint64_t frame);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CameraRigSystem;

    int _priority = 10;
    Ref<Transform> _follow;
    float _fieldOfView = DEFAULT_FIELD_OF_VIEW;

    CameraState _state;
    uint64_t _updatedFrame = 0;
    uint64_t _activationStamp = 0;
    CameraRigSystem* _system = nullptr;
};

}  // namespace engine
