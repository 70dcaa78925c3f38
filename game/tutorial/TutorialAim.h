#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/waves/Wave.h"

// The aim marker of the tutorial level: a picture in the world, facing the camera, that shows
// while its wave is active and pulses (1 to aimMaxScale of its size and aimTime seconds of game
// time per half pulse, turning `angle` degrees each half) to say where to aim. Pulled
// `forwardOffset` towards the camera so that what it marks does not cover it.
class TutorialAim : public engine::Component {
    QUIVER_COMPONENT(TutorialAim)

public:
    static void Reflect(auto& type) {
        type.Field("aim", &TutorialAim::aim)
            .Field("forwardOffset", &TutorialAim::forwardOffset)
            .Field("aimMaxScale", &TutorialAim::aimMaxScale)
            .Field("aimTime", &TutorialAim::aimTime)
            .Field("angle", &TutorialAim::angle)
            .Field("_wave", &TutorialAim::_wave)
            .Field("_camera", &TutorialAim::_camera);
    }

    void StartExist();
    void EndExist();

    Wave* GetWave() const { return _wave.Get(); }
    glm::vec3 RestScale() const { return aimStartScale; }
    glm::vec3 TargetScale() const { return aimTargetScale; }

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    engine::Routine Move();

    engine::Ref<engine::Image> aim;
    float forwardOffset = 1.0f;
    float aimMaxScale = 1.3f;
    float aimTime = 0.3f;
    float angle = 90.0f;
    engine::Ref<Wave> _wave;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Transform> aimTransform;
    glm::vec3 aimStartScale{1.0f};
    glm::vec3 aimTargetScale{1.0f};
    glm::vec3 aimStartRotation{0.0f};
    glm::vec3 startPosition{0.0f};
};
