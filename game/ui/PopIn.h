#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/tween/Easing.h"

// Pops its object in each time it is enabled: from scale 0 to its own scale over `duration`
// seconds after `delay`, with `ease`, on real time (so a paused game still shows it).
class PopIn : public engine::Component {
    QUIVER_COMPONENT(PopIn)

public:
    static void Reflect(auto& type) {
        type.Field("duration", &PopIn::duration).Field("delay", &PopIn::delay).Field("ease", &PopIn::ease);
    }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    float duration = 0.8f;
    float delay = 0.0f;
    engine::Ease ease = engine::Ease::OutBack;
    glm::vec3 _scale{1.0f};
};
