/*
 * Plays an endless swipe on the hand and lets the control's stance events switch it on and off.
 * Awake picks the object to move and subscribes; each enable starts a Move routine, which builds
 * one sequence per cycle.
 */
#include "game/tutorial/TutorialHand.h"

#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTween.h"

void TutorialHand::Awake() {
    engine::Transform& own = hand ? hand->GetTransform() : GetTransform();
    aimTransform = &own;
    handGo = &own.GetGameObject();
    // Starts one distance to the left, because the first leg goes right.
    own.SetLocalPosition(own.LocalPosition() - glm::vec3(distance, 0.0f, 0.0f));
    if (ControlSystem* control = _controlSystem.Get()) {
        control->OutFightingStance.Subscribe<&TutorialHand::On>(this);
        control->ToFightingStance.Subscribe<&TutorialHand::Off>(this);
    }
}

void TutorialHand::On() {
    if (engine::GameObject* shown = handGo.Get()) {
        shown->SetActive(true);
    }
}

void TutorialHand::Off() {
    if (engine::GameObject* shown = handGo.Get()) {
        shown->SetActive(false);
    }
}

void TutorialHand::OnEnable() {
    StartRoutine(Move());
}

engine::Routine TutorialHand::Move() {
    // Stops with the object's deactivation; the swipe's sequence dies with it below.
    while (true) {
        if (engine::Transform* swiping = aimTransform.Get()) {
            // Clears the previous cycle's tweens, so two sequences never drive the transform
            // together.
            engine::Tween::KillAll(swiping->GetGameObject());
            engine::Sequence::Create()
                .Append(engine::TransformTween::LocalMove(*swiping, {distance, 0.0f, 0.0f}, 2.0f * moveTime))
                .Append(engine::TransformTween::LocalMove(*swiping, {-distance, 0.0f, 0.0f}, 2.0f * moveTime))
                .SetTarget(swiping->GetGameObject())
                .SetRealTime();
        }
        // Matches both legs: with moveTime 0.3, 0.6 + 0.6 = 1.2 seconds.
        co_await engine::WaitRealSeconds(4.0f * moveTime);
    }
}
