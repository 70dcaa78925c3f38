#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"

// A damaging blast, made for one activation: everything damageable whose collider lies within the
// radius (on the layers of `_mask`) takes the damage, once per collider, and the blast clears
// itself away a second after its effect. With `_damaged` false it only shows its effect and is
// cleared away the same. `power` is accepted and pushes nothing.
class Explose : public engine::Component {
    QUIVER_COMPONENT(Explose)

public:
    static void Reflect(auto& type) {
        type.Field("_damaged", &Explose::_damaged)
            .Field("_particleSystem", &Explose::_particleSystem)
            .Field("_mask", &Explose::_mask);
    }

    void Activate(int damage, float radius, float power, const engine::Collider* owner);
    float Radius() const { return _radius; }

protected:
    virtual engine::Routine WaitAndDestroy();

    bool _damaged = true;
    float _radius = 0.0f;
    engine::Ref<engine::ParticleSystem> _particleSystem;
    engine::LayerMask _mask{0xFFFFFFFFu};

private:
    std::vector<engine::Collider*> _found;
};
