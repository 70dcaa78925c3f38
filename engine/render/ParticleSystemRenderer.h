#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class ParticleSystem;

// Draws the particles of the ParticleSystem on the same object as camera-facing squares (round
// spots when the material has no texture), tinted by each particle's colour and the material's
// colour. Transparent materials blend; Lit and Unlit draw opaque. Systems sharing a material
// mode and texture are drawn in one call.
class ParticleSystemRenderer final : public Renderer {
    QUIVER_COMPONENT(ParticleSystemRenderer)

public:
    static void Reflect(auto& type) { Renderer::Reflect(type); }

    ParticleSystem* System() const;
    Bounds WorldBounds() const override;

protected:
    bool ListedForDrawing() const override { return false; }
};

}  // namespace engine
