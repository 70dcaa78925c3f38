/*
 * Plays the second effect at once, alongside the first, and destroys the blast when both have had
 * time to finish.
 */
#include "game/projectiles/ExploseWithAftermath.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SceneObjects.h"

engine::Routine ExploseWithAftermath::WaitAndDestroy() {
    if (engine::ParticleSystem* aftermath = _aftermath.Get()) {
        aftermath->Play();
    }
    using engine::ParticleSystem;
    // The longer effect decides: durations of 2 and 3.5 seconds give a wait of 4.5.
    co_await engine::WaitGameSeconds(
        std::max(ParticleSystem::DurationOf(_particleSystem.Get()), ParticleSystem::DurationOf(_aftermath.Get())) + 1.0f);
    engine::Destroy(&GetGameObject());
}
