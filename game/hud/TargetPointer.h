#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/aggressors/AggressorWave.h"
#include "game/waves/WaveController.h"

// Pointers on the screen border towards the enemies of the current wave that are off screen or
// behind the camera. The pointers are copies of `_pointer` under `_pointersParent` (on a screen
// canvas, where positions are screen pixels), grown to the largest wave seen and reused.
class TargetPointer : public engine::Component {
    QUIVER_COMPONENT(TargetPointer)

public:
    static void Reflect(auto& type) {
        type.Field("_angleOffset", &TargetPointer::_angleOffset)
            .Field("_targetOffset", &TargetPointer::_targetOffset)
            .Field("_pointer", &TargetPointer::_pointer)
            .Field("_pointersParent", &TargetPointer::_pointersParent);
    }

    // Where a pointer goes for an enemy projected to `screen` (pixels, z depth) on a screen of
    // `screenSize`, for a pointer of half width `halfSize`: on the border nearest the enemy, or on
    // the bottom (camera at or above the enemy) or top border when the enemy is behind the camera,
    // whose projection comes out mirrored through the screen centre.
    struct Placement {
        glm::vec2 position{0.0f};
        glm::vec2 direction{0.0f};
        bool onScreen = false;
    };
    static Placement Place(const glm::vec3& screen, bool behind, bool cameraBelow, glm::vec2 screenSize, float halfSize);

    void ChooseNewWave();
    bool IsBehind(const glm::vec3& point) const;
    void RotatePointer(glm::vec2 direction, engine::RectTransform& pointer) const;
    void InScreen(engine::RectTransform& pointer) const;
    void OutScreen(engine::RectTransform& pointer) const;

    const std::vector<engine::Ref<engine::RectTransform>>& Pointers() const { return _pointers; }
    const engine::Transform* Target() const { return _target.Get(); }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    // Places a pointer for each enemy in order; returns how many pointers that used.
    size_t UpdatePointers(const engine::Camera& camera, const AggressorWave& wave);

    float _angleOffset = 90.0f;
    engine::Ref<engine::Transform> _target;
    glm::vec3 _targetOffset{0.0f};
    engine::Ref<engine::RectTransform> _pointer;
    std::vector<engine::Ref<engine::RectTransform>> _pointers;
    engine::Ref<engine::Transform> _pointersParent;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<WaveController> _waveController;
    engine::Ref<AggressorWave> _aggressorWave;
    bool _inAgressorWave = false;
    std::vector<bool> _wanted;
    int _shown = -1;
};
