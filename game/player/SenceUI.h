#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// Shows the bubble of the hero's sense while it lasts.
class SenceUI : public engine::Component {
    QUIVER_COMPONENT(SenceUI)

public:
    static void Reflect(auto& type) { type.Field("_bubble", &SenceUI::_bubble); }

    void On();
    void Off();

protected:
    void Awake() override;

private:
    engine::Ref<engine::GameObject> _bubble;
};
