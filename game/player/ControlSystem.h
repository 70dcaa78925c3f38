#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

// The one-finger control: a touch puts the hero into his fighting stance and starts the drag
// that turns the camera pivot `holder` within the Control limits; lifting the finger ends both.
// When the hero starts walking, and when the game ends, the pivot turns back to the direction it
// had when the level began (and a finger still held resumes the drag from there). Touches are
// ignored before the level has started, after it has ended, in the tutorial mode and while a UI
// element is selected.
class ControlSystem : public engine::Component {
    QUIVER_COMPONENT(ControlSystem)

public:
    static void Reflect(auto& type) {
        type.Field("holder", &ControlSystem::holder).Field("_lerpSpeed", &ControlSystem::_lerpSpeed);
    }

    engine::Event<> ToFightingStance;
    engine::Event<> OutFightingStance;

    bool IsDown() const { return _down; }
    bool IsFinished() const { return _finish; }

protected:
    void Awake() override;
    void Update() override;

private:
    void StopCameraControl();
    void StopCameraControlAtFinish();
    void StopRoutine();
    engine::Routine RotateByMouse(engine::Ref<engine::Transform> rotTr);
    engine::Routine RotateToStartView();
    glm::vec3 PointerPosition() const;

    engine::Ref<engine::Transform> holder;
    float _lerpSpeed = 1.0f;
    engine::RoutineHandle rotCor;
    glm::vec3 startDirection{0.0f, 0.0f, 1.0f};
    bool _finish = false;
    bool _down = false;
    glm::vec3 lastMousePosition{0.0f};
    glm::quat targetRotate{1.0f, 0.0f, 0.0f, 0.0f};
};
