/*
 * Builds the drag hint from two tween timelines: one brings the hand in, the other loops the sway
 * and the hand's exit and return. Awake has to record the hand's resting scale before OnEnable
 * enlarges it. Both timelines use AppendHand for the hand, and OnDisable ends them so that the
 * next enabling starts with a single fresh pair.
 */
#include "game/hud/AimingButtonAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTween.h"
#include "engine/ui/UiTween.h"

void AimingButtonAnimation::Awake() {
    if (const engine::Image* handImage = hand.Get()) {
        handStartScale = handImage->GetGameObject().GetTransform().LocalScale();
        // A resting scale of 1 with handMaxScale 1.5 gives 1.5, the size the hand shrinks from
        // when it appears and grows to when it goes.
        handTargetScale = handStartScale * handMaxScale;
    }
}

void AimingButtonAnimation::OnEnable() {
    engine::Image* handImage = hand.Get();
    engine::Image* aimImage = aim.Get();
    if (handImage == nullptr || aimImage == nullptr) {
        return;
    }
    // The hand comes in once; then the sway, the hand going, its pause and its return repeat as
    // one looping timeline, made once per enabling, so the hint costs nothing from frame to frame.
    handImage->GetGameObject().GetTransform().SetLocalScale(handTargetScale);
    handImage->SetAlpha(0.0f);
    aimImage->GetGameObject().GetTransform().SetLocalPosition(glm::vec3(0.0f));
    _handIn = engine::Sequence::Create();
    AppendHand(_handIn, *handImage, handStartScale, 1.0f);
    _handIn.SetTarget(GetGameObject());

    engine::Transform& icon = aimImage->GetGameObject().GetTransform();
    const glm::vec3 right(distance, 0.0f, 0.0f);
    const glm::vec3 up(0.0f, distance, 0.0f);
    _cycle = engine::Sequence::Create();
    // The crossing moves take twice moveTime because they cover twice the distance: with the
    // defaults, 0 to 10 in 0.3 s, 10 to -10 in 0.6 s, and back to 0 in 0.3 s. Both axes together
    // last 8 * moveTime, the first term of CycleTime.
    _cycle.Append(engine::TransformTween::LocalMove(icon, right, moveTime))
        .Append(engine::TransformTween::LocalMove(icon, -right, 2.0f * moveTime))
        .Append(engine::TransformTween::LocalMove(icon, glm::vec3(0.0f), moveTime))
        .Append(engine::TransformTween::LocalMove(icon, up, moveTime))
        .Append(engine::TransformTween::LocalMove(icon, -up, 2.0f * moveTime))
        .Append(engine::TransformTween::LocalMove(icon, glm::vec3(0.0f), moveTime));
    AppendHand(_cycle, *handImage, handTargetScale, 0.0f);
    _cycle.AppendInterval(handHidedTime);
    AppendHand(_cycle, *handImage, handStartScale, 1.0f);
    // The delay equals the length of the hand's entrance, so the sway begins once the hand has
    // arrived.
    _cycle.SetLoops(-1).SetDelay(handDoFadeTime);
    _cycle.SetTarget(GetGameObject());
}

void AimingButtonAnimation::OnDisable() {
    _handIn.Kill();
    _cycle.Kill();
}

void AimingButtonAnimation::AppendHand(engine::Sequence& sequence, engine::Image& handImage, const glm::vec3& scale,
                                       float alpha) const {
    // Join runs the scaling alongside the fade, so the pair adds handDoFadeTime once, not twice.
    sequence.Append(engine::UiTween::Fade(handImage, alpha, handDoFadeTime))
        .Join(engine::TransformTween::Scale(handImage.GetGameObject().GetTransform(), scale, handDoFadeTime));
}
