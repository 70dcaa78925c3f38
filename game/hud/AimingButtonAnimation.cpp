#include "game/hud/AimingButtonAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTween.h"
#include "engine/ui/UiTween.h"

void AimingButtonAnimation::Awake() {
    if (const engine::Image* handImage = hand.Get()) {
        handStartScale = handImage->GetGameObject().GetTransform().LocalScale();
        handTargetScale = handStartScale * handMaxScale;
    }
}

void AimingButtonAnimation::OnEnable() {
    StartRoutine(Hint(hand, aim));
}

void AimingButtonAnimation::OnDisable() {
    StopAllRoutines();
    _sway.Kill();
    if (const engine::Image* handImage = hand.Get()) {
        engine::Tween::KillAll(handImage->GetGameObject());
    }
}

void AimingButtonAnimation::HandTo(engine::Image& handImage, const glm::vec3& scale, float alpha) {
    engine::UiTween::Fade(handImage, alpha, handDoFadeTime);
    engine::TransformTween::Scale(handImage.GetGameObject().GetTransform(), scale, handDoFadeTime);
}

void AimingButtonAnimation::Sway(engine::Image& aimImage) {
    engine::Transform& icon = aimImage.GetGameObject().GetTransform();
    const glm::vec3 right(distance, 0.0f, 0.0f);
    const glm::vec3 up(0.0f, distance, 0.0f);
    _sway = engine::Sequence::Create();
    _sway.Append(engine::TransformTween::LocalMove(icon, right, moveTime))
        .Append(engine::TransformTween::LocalMove(icon, -right, 2.0f * moveTime))
        .Append(engine::TransformTween::LocalMove(icon, glm::vec3(0.0f), moveTime))
        .Append(engine::TransformTween::LocalMove(icon, up, moveTime))
        .Append(engine::TransformTween::LocalMove(icon, -up, 2.0f * moveTime))
        .Append(engine::TransformTween::LocalMove(icon, glm::vec3(0.0f), moveTime));
    _sway.SetTarget(aimImage.GetGameObject());
}

engine::Routine AimingButtonAnimation::Hint(engine::Ref<engine::Image> handImage, engine::Ref<engine::Image> aimImage) {
    if (engine::Image* first = handImage.Get()) {
        first->GetGameObject().GetTransform().SetLocalScale(handTargetScale);
        first->SetAlpha(0.0f);
        HandTo(*first, handStartScale, 1.0f);
    }
    co_await engine::WaitGameSeconds(handDoFadeTime);
    while (true) {
        if (engine::Image* icon = aimImage.Get()) {
            Sway(*icon);
        }
        co_await engine::WaitGameSeconds(8.0f * moveTime);
        if (engine::Image* going = handImage.Get()) {
            HandTo(*going, handTargetScale, 0.0f);
        }
        co_await engine::WaitGameSeconds(handDoFadeTime);
        co_await engine::WaitGameSeconds(handHidedTime);
        if (engine::Image* back = handImage.Get()) {
            HandTo(*back, handStartScale, 1.0f);
        }
        co_await engine::WaitGameSeconds(handDoFadeTime);
    }
}
