#pragma once

#include "engine/core/Ref.h"
#include "game/projectiles/Arrow.h"
#include "game/projectiles/Explose.h"

// Sets off a blast where it lands, of its own damage, besides the direct hit.
class ExploseArrow : public Arrow {
    QUIVER_COMPONENT(ExploseArrow)

public:
    static void Reflect(auto& type) {
        Arrow::Reflect(type);
        type.Field("radius", &ExploseArrow::radius).Field("power", &ExploseArrow::power).Field("_explose", &ExploseArrow::_explose);
    }

protected:
    void EffectBeforeDie() override;

private:
    float radius = 5.0f;
    float power = 500.0f;
    engine::Ref<Explose> _explose;
};
