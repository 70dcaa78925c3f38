#include "game/projectiles/ExploseWithAftermath.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SceneObjects.h"

namespace {

float DurationOf(const engine::ParticleSystem* particles) {
    return particles != nullptr ? particles->Duration() : 0.0f;
}

}  // namespace

engine::Routine ExploseWithAftermath::WaitAndDestroy() {
    if (engine::ParticleSystem* aftermath = _aftermath.Get()) {
        aftermath->Play();
    }
    co_await engine::WaitGameSeconds(std::max(DurationOf(_particleSystem.Get()), DurationOf(_aftermath.Get())) + 1.0f);
    engine::Destroy(&GetGameObject());
}
