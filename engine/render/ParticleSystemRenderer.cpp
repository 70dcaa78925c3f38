/*
 * Finds the particle system on the same object and measures the world box around its living
 * particles.
 */
#include "engine/render/ParticleSystemRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

ParticleSystem* ParticleSystemRenderer::System() const {
    return GetComponent<ParticleSystem>();
}

Bounds ParticleSystemRenderer::WorldBounds() const {
    const ParticleSystem* system = System();
    if (system == nullptr || system->ParticleCount() == 0) {
        return {GetTransform().Position(), glm::vec3(0.0f)};
    }
    BoundsBuilder bounds;
    for (int index = 0; index < system->ParticleCount(); ++index) {
        const auto& particle = system->Particles()[index];
        // Half the size goes to each side: a particle of size 2 at x = 5 reaches from 4 to 6.
        const glm::vec3 half(system->CurrentSize(particle) * 0.5f);
        bounds.Add(particle.position - half);
        bounds.Add(particle.position + half);
    }
    return bounds.Build();
}

}  // namespace engine
