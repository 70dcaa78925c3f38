#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "game/effects/FxPool.h"

// The burst of a severed limb, which the body scales and recolours at every use: given back with
// the template's scale and material again.
class EnemyPartFxPool final : public FxPool {
    QUIVER_COMPONENT(EnemyPartFxPool)

public:
    static void Reflect(auto& type) { FxPool::Reflect(type); }

    void Despawn() override;

protected:
    void Awake() override;

private:
    glm::vec3 scale{1.0f};
    std::shared_ptr<engine::Material> material;
    engine::Ref<engine::ParticleSystemRenderer> _renderer;
};
