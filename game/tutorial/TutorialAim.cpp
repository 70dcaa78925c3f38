#include "game/tutorial/TutorialAim.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Rotation.h"
#include "engine/tween/TransformTween.h"

void TutorialAim::Awake() {
    // The picture pulses and turns on its own transform, below the object that faces the camera,
    // so that facing the camera each frame keeps its turn.
    engine::Image* picture = aim.Get();
    aimTransform = picture != nullptr ? &picture->GetTransform() : &GetTransform();
    if (!_camera) {
        _camera = engine::Camera::Main();
    }
    aimStartScale = aimTransform->LocalScale();
    aimTargetScale = aimStartScale * aimMaxScale;
    startPosition = GetTransform().Position();
    aimStartRotation = aimTransform->LocalEulerAngles();
}

void TutorialAim::Start() {
    EndExist();
    Wave* wave = _wave.Get();
    if (wave != nullptr) {
        wave->OnWaveClear.Subscribe<&TutorialAim::EndExist>(this);
    }
    if (const engine::Camera* camera = _camera.Get()) {
        const glm::vec3 toCamera = camera->GetTransform().Position() - GetTransform().Position();
        if (glm::length(toCamera) > 0.0f) {
            GetTransform().SetPosition(startPosition + forwardOffset * glm::normalize(toCamera));
        }
    }
    if (wave != nullptr) {
        wave->OnActiveWave.Subscribe<&TutorialAim::StartExist>(this);
    }
}

void TutorialAim::LateUpdate() {
    if (const engine::Camera* camera = _camera.Get()) {
        const glm::vec3 away = -camera->GetTransform().Forward();
        GetTransform().SetRotation(engine::rotation::LookRotation(away));
    }
}

void TutorialAim::StartExist() {
    GetGameObject().SetActive(true);
    StartRoutine(Move());
}

void TutorialAim::EndExist() {
    // Deactivation stops the pulse routine but not its tweens, which would go on in the dark:
    // kill them, so that a later showing starts from rest.
    if (engine::Transform* marker = aimTransform.Get()) {
        engine::Tween::KillAll(marker->GetGameObject());
        marker->SetLocalScale(aimStartScale);
        marker->SetLocalEulerAngles(aimStartRotation);
    }
    GetGameObject().SetActive(false);
}

engine::Routine TutorialAim::Move() {
    // Runs while the object is active: its deactivation stops the routine.
    while (true) {
        for (const glm::vec3 scale : {aimTargetScale, aimStartScale}) {
            if (engine::Transform* marker = aimTransform.Get()) {
                engine::TransformTween::Scale(*marker, scale, aimTime);
                engine::TransformTween::LocalRotate(*marker, marker->LocalEulerAngles() + glm::vec3(0.0f, 0.0f, angle),
                                                    aimTime);
            }
            co_await engine::WaitGameSeconds(aimTime);
        }
    }
}
