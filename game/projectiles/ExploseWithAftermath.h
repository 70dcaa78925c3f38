/*
 * Declares a blast that replaces only the clean-up routine of Explose and inherits its damage.
 */
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/ParticleSystem.h"
#include "game/projectiles/Explose.h"

// A blast followed by a second effect.
class ExploseWithAftermath : public Explose {
    QUIVER_COMPONENT(ExploseWithAftermath)

public:
    static void Reflect(auto& type) {
        Explose::Reflect(type);
        type.Field("_aftermath", &ExploseWithAftermath::_aftermath);
    }

protected:
    // Explose::Activate starts this through the virtual call on both its paths, so an inert blast
    // plays the aftermath too.
    engine::Routine WaitAndDestroy() override;

private:
    engine::Ref<engine::ParticleSystem> _aftermath;
};
