#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/player/ControlSystem.h"

// The swiping hand of the tutorial level: shown while the hero is out of his fighting stance, it
// swipes `distance` to either side of its place (2 × moveTime real seconds each way) to show the
// drag that aims. Sits on the hand's own object, so that hiding the hand stops the swipe and
// showing it starts the swipe again.
class TutorialHand : public engine::Component {
    QUIVER_COMPONENT(TutorialHand)

public:
    static void Reflect(auto& type) {
        type.Field("_controlSystem", &TutorialHand::_controlSystem)
            .Field("hand", &TutorialHand::hand)
            .Field("distance", &TutorialHand::distance)
            .Field("moveTime", &TutorialHand::moveTime);
    }

    void On();
    void Off();

    ControlSystem* GetControlSystem() const { return _controlSystem.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine Move();

    engine::Ref<ControlSystem> _controlSystem;
    engine::Ref<engine::Image> hand;
    engine::Ref<engine::Transform> aimTransform;
    engine::Ref<engine::GameObject> handGo;
    float distance = 10.0f;
    float moveTime = 0.3f;
};
