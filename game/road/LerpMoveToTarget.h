#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/player/ControlSystem.h"

// Moves its object straight toward _target: at _upSpeed units per real second while the hero is
// not aiming and at _downSpeed while he aims, so slow motion does not slow it.
class LerpMoveToTarget : public engine::Component {
    QUIVER_COMPONENT(LerpMoveToTarget)

public:
    static void Reflect(auto& type) {
        type.Field("_controlSystem", &LerpMoveToTarget::_controlSystem)
            .Field("_target", &LerpMoveToTarget::_target)
            .Field("_downSpeed", &LerpMoveToTarget::_downSpeed)
            .Field("_upSpeed", &LerpMoveToTarget::_upSpeed);
    }

    void Down() { _speed = _downSpeed; }
    void Up() { _speed = _upSpeed; }
    float Speed() const { return _speed; }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<ControlSystem> _controlSystem;
    engine::Ref<engine::Transform> _target;
    float _downSpeed = 1.0f;
    float _upSpeed = 10.0f;
    float _speed = 0.0f;
};
