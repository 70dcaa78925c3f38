#pragma once

#include <glm/vec3.hpp>

namespace engine {
class Random;
}
class Player;

// Where a shot at the hero is aimed: his hit point for a hit; for a miss one of his miss points,
// drawn at random. Without the point it falls back to the hero's own position.
glm::vec3 ShotTarget(const Player& hero, bool hit, engine::Random& rng);

// One shot of a gun that keeps its own run of misses: it hits with chance `hitChance`, and always
// once `missCount` has reached `maxMissCount`. A hit resets the count, a miss adds one.
bool DrawShot(engine::Random& rng, float hitChance, int maxMissCount, int& missCount);
