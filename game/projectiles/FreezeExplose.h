/*
 * Declares a short-lived burst component: Activate does the freezing and also starts the routine
 * that destroys the object, so one instance serves one burst.
 */
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"

// A freezing burst: everything freezable within the radius, on any layer, freezes.
class FreezeExplose : public engine::Component {
    QUIVER_COMPONENT(FreezeExplose)

public:
    static void Reflect(auto& type) { type.Field("_particleSystem", &FreezeExplose::_particleSystem); }

    void Activate(float radius, float time, const engine::Collider* owner);
    float Radius() const { return _radius; }

private:
    engine::Routine WaitAndDestroy();

    float _radius = 0.0f;
    engine::Ref<engine::ParticleSystem> _particleSystem;
    // Receives the overlap results; being a member, its storage can be reused.
    std::vector<engine::Collider*> _found;
};
