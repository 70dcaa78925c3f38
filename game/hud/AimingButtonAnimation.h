#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"

// The drag hint: a hand fades in, the aim icon beside it sways right, left, up and down by
// `distance` pixels, the hand fades out and back, and it all repeats for as long as the object is
// enabled (restarting from the top each time it is enabled). Game time throughout.
class AimingButtonAnimation : public engine::Component {
    QUIVER_COMPONENT(AimingButtonAnimation)

public:
    static void Reflect(auto& type) {
        type.Field("aim", &AimingButtonAnimation::aim)
            .Field("hand", &AimingButtonAnimation::hand)
            .Field("distance", &AimingButtonAnimation::distance)
            .Field("moveTime", &AimingButtonAnimation::moveTime)
            .Field("handMaxScale", &AimingButtonAnimation::handMaxScale)
            .Field("handDoFadeTime", &AimingButtonAnimation::handDoFadeTime)
            .Field("handHidedTime", &AimingButtonAnimation::handHidedTime);
    }

    // One pass of the loop: the sway, the hand going, hidden, and back.
    float CycleTime() const { return 8.0f * moveTime + 2.0f * handDoFadeTime + handHidedTime; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void AppendHand(engine::Sequence& sequence, engine::Image& handImage, const glm::vec3& scale, float alpha) const;

    engine::Ref<engine::Image> aim;
    engine::Ref<engine::Image> hand;
    float distance = 10.0f;
    float moveTime = 0.3f;
    float handMaxScale = 1.5f;
    float handDoFadeTime = 0.4f;
    float handHidedTime = 0.1f;
    glm::vec3 handStartScale{1.0f};
    glm::vec3 handTargetScale{1.5f};
    engine::Sequence _handIn;
    engine::Sequence _cycle;
};
